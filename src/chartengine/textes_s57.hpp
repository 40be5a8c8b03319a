#pragma once
// Object and attribute texts from GDAL's S-57 tables ("s57objectclasses.csv",
// "s57attributes.csv", "s57expectedinput.csv"), and the value lines of the
// answer files.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

#include "chartengine/objet.hpp"

namespace corvel::chartengine {

class ErreurTables : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DescriptionAttribut {
  int code = 0;
  std::string nom;   // "Depth range value 1"
  char type = 'A';   // E enumeration, L list, F real, I integer, A/S text
};

class TablesS57 {
 public:
  // Reads the three tables from `dossier`; without it, from GDAL's data
  // folder. Throws ErreurTables when one is missing.
  explicit TablesS57(const std::filesystem::path& dossier = {});

  // "Buoy, lateral"; the acronym when the class is unknown.
  std::string nom_classe(int objl, const std::string& acronyme) const;
  const DescriptionAttribut* attribut(const std::string& acronyme) const;
  // The meaning of an enumerated value ("3" of COLOUR -> "red"); empty when unknown.
  std::string signification(int code_attribut, int valeur) const;
  // The unit of a measured attribute ("m", "s"), empty for the others.
  static std::string unite(const std::string& acronyme);

 private:
  std::unordered_map<int, std::string> classes_;
  std::unordered_map<std::string, DescriptionAttribut> attributs_;
  std::map<std::pair<int, int>, std::string> valeurs_;
};

// The value kinds of an expanded attribute.
enum class GenreTexte { entier, reel, texte, liste };

// One expanded attribute: its description and value as the answer files give them.
struct AttributDeveloppe {
  int code = 0;               // 66 DRVAL1, 67 DRVAL2, 80 OBJNAM, else 1000 + S-57 code
  std::string description;    // "Depth range value 1"
  GenreTexte genre = GenreTexte::texte;
  long long entier = 0;
  double reel = 0.0;
  std::string texte;          // text value, or the list text (empty: no text)
  long long elements = 0;     // list element count
  std::string unite;          // empty: no unit
};

AttributDeveloppe developper(const TablesS57& tables, const ValeurAttribut& v);

// One value line ending with a line break, cut to `capacite` - 1 characters
// before the break: "%ld", "%f", the text, "[" list "]" (or the element
// count), then " unit" when there is one.
std::string formater_valeur(const AttributDeveloppe& a, std::size_t capacite);

}  // namespace corvel::chartengine
