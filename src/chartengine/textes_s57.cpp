/*
 * Loads GDAL's three S-57 CSV tables into lookup maps, then expands a raw attribute value into a
 * description and a printable value line. The constructor reads all three tables at once, so later
 * lookups never touch files. developper takes the type letter from the attribute table and the
 * meanings from the expected-input table. formater_valeur only formats what developper produced.
 */
#include "chartengine/textes_s57.hpp"

#include <cpl_conv.h>

#include <charconv>
#include <cstdio>
#include <fstream>
#include <vector>

namespace corvel::chartengine {

namespace {

// One line of the GDAL tables: comma-separated, fields optionally quoted.
std::vector<std::string> champs_csv(const std::string& ligne) {
  // It starts with one empty field, so an empty line gives {""} and each unquoted comma opens the
  // next field.
  std::vector<std::string> champs(1);
  bool guillemets = false;
  for (std::size_t i = 0; i < ligne.size(); ++i) {
    const char c = ligne[i];
    if (c == '"') {
      // Inside quotes, a doubled quote adds one literal quote: "a""b" gives a"b.
      if (guillemets && i + 1 < ligne.size() && ligne[i + 1] == '"') {
        champs.back() += '"';
        ++i;
      } else {
        // Quotes only switch modes and are never kept.
        guillemets = !guillemets;
      }
    } else if (c == ',' && !guillemets) {
      champs.emplace_back();
    } else if (c != '\r' && c != '\n') {
      champs.back() += c;
    }
  }
  return champs;
}

int entier(const std::string& t) {
  int v = 0;
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  // -1 marks an empty or non-numeric field, and callers skip rows with a negative code. A numeric
  // prefix such as "12x" still reads as 12.
  return r.ec == std::errc{} ? v : -1;
}

template <typename F>
void lire_table(const std::filesystem::path& dossier, const char* nom, F&& ligne_lue) {
  std::filesystem::path chemin = dossier / nom;
  // With no folder, GDAL is asked to locate the table among its data files.
  if (dossier.empty()) {
    const char* trouve = CPLFindFile("gdal", nom);
    if (!trouve) throw ErreurTables(std::string("Table S-57 introuvable : ") + nom);
    chemin = trouve;
  }
  std::ifstream in(chemin);
  if (!in) throw ErreurTables("Table S-57 illisible : " + chemin.string());
  std::string ligne;
  // The first line is discarded as a header, and a file with no further lines adds nothing.
  std::getline(in, ligne);  // header
  while (std::getline(in, ligne)) ligne_lue(champs_csv(ligne));
}

}  // namespace

TablesS57::TablesS57(const std::filesystem::path& dossier) {
  lire_table(dossier, "s57objectclasses.csv", [this](const std::vector<std::string>& c) {
    // Field 0 is the class code and field 1 its name; a later row with the same code overwrites
    // the earlier one.
    if (c.size() >= 3 && entier(c[0]) >= 0) classes_[entier(c[0])] = c[1];
  });
  lire_table(dossier, "s57attributes.csv", [this](const std::vector<std::string>& c) {
    if (c.size() >= 4 && entier(c[0]) >= 0)
      attributs_[c[2]] = {entier(c[0]), c[1], c[3].empty() ? 'A' : c[3][0]};
  });
  lire_table(dossier, "s57expectedinput.csv", [this](const std::vector<std::string>& c) {
    // Keyed by the pair (attribute code, value).
    if (c.size() >= 3 && entier(c[0]) >= 0 && entier(c[1]) >= 0) valeurs_[{entier(c[0]), entier(c[1])}] = c[2];
  });
}

std::string TablesS57::nom_classe(int objl, const std::string& acronyme) const {
  const auto it = classes_.find(objl);
  return it == classes_.end() ? acronyme : it->second;
}

const DescriptionAttribut* TablesS57::attribut(const std::string& acronyme) const {
  const auto it = attributs_.find(acronyme);
  return it == attributs_.end() ? nullptr : &it->second;
}

// An empty result is what developper reads as no known meaning.
std::string TablesS57::signification(int code_attribut, int valeur) const {
  const auto it = valeurs_.find({code_attribut, valeur});
  return it == valeurs_.end() ? std::string{} : it->second;
}

std::string TablesS57::unite(const std::string& a) {
  static const std::pair<const char*, const char*> kUnites[] = {
      {"DRVAL1", "m"}, {"DRVAL2", "m"}, {"VALSOU", "m"}, {"VALDCO", "m"}, {"HEIGHT", "m"},
      {"ELEVAT", "m"}, {"VERCLR", "m"}, {"VERCCL", "m"}, {"VERCOP", "m"}, {"VERLEN", "m"},
      {"HORCLR", "m"}, {"HORLEN", "m"}, {"HORWID", "m"}, {"BURDEP", "m"}, {"VALMXR", "NM"},
      {"VALNMR", "NM"}, {"SIGPER", "s"}, {"ORIENT", "deg"}, {"SECTR1", "deg"}, {"SECTR2", "deg"},
      {"CURVEL", "kn"}, {"VALMAG", "deg"}};
  // Linear scan of the fixed table; any other acronym has no unit.
  for (const auto& [acr, u] : kUnites)
    if (a == acr) return u;
  return {};
}

AttributDeveloppe developper(const TablesS57& tables, const ValeurAttribut& v) {
  AttributDeveloppe a;
  const auto* d = tables.attribut(v.acronyme);
  // An attribute missing from the tables keeps its acronym as description, and its code becomes
  // 1000.
  a.description = d ? d->nom : v.acronyme;
  const int code_s57 = d ? d->code : 0;
  // For example, an attribute whose table code is 100 gets 1100.
  a.code = v.acronyme == "DRVAL1" ? 66 : v.acronyme == "DRVAL2" ? 67 : v.acronyme == "OBJNAM" ? 80 : 1000 + code_s57;
  a.unite = TablesS57::unite(v.acronyme);
  const char type = d ? d->type : 'A';
  // A non-numeric element has no meaning.
  auto sens = [&](const std::string& brut) {
    int n = -1;
    const auto r = std::from_chars(brut.data(), brut.data() + brut.size(), n);
    return r.ec == std::errc{} ? tables.signification(code_s57, n) : std::string{};
  };
  // An integer value becomes its decimal text. An enumeration or list stored as text is split at
  // commas, dropping empty pieces: "3,,1" gives {"3","1"}.
  std::vector<std::string> elements = v.elements;
  if (v.genre == ValeurAttribut::Genre::entier) elements = {std::to_string(v.entier)};
  if (v.genre == ValeurAttribut::Genre::texte && (type == 'E' || type == 'L')) {
    elements.clear();
    std::string courant;
    for (char c : v.texte + ",") {
      if (c == ',') {
        if (!courant.empty()) elements.push_back(courant);
        courant.clear();
      } else {
        courant += c;
      }
    }
  }
  // The list text is kept only when every element has a meaning; otherwise it stays empty and
  // formater_valeur prints the element count instead.
  if (type == 'L') {
    a.genre = GenreTexte::liste;
    a.elements = static_cast<long long>(elements.size());
    bool tout_texte = !elements.empty();
    std::string liste;
    for (const auto& e : elements) {
      const auto s = sens(e);
      if (s.empty()) tout_texte = false;
      liste += (liste.empty() ? "" : ",") + s;
    }
    if (tout_texte) a.texte = liste;
    return a;
  }
  // Only the first element counts. With a meaning the kind is texte, otherwise entier; the integer
  // is parsed either way and stays 0 if parsing fails.
  if (type == 'E' && !elements.empty()) {
    const auto s = sens(elements.front());
    a.genre = s.empty() ? GenreTexte::entier : GenreTexte::texte;
    a.texte = s;
    std::from_chars(elements.front().data(), elements.front().data() + elements.front().size(), a.entier);
    return a;
  }
  // Values of other types keep their stored kind, and list elements are joined raw.
  switch (v.genre) {
    case ValeurAttribut::Genre::entier: a.genre = GenreTexte::entier; a.entier = v.entier; break;
    case ValeurAttribut::Genre::reel: a.genre = GenreTexte::reel; a.reel = v.reel; break;
    case ValeurAttribut::Genre::liste: {
      a.genre = GenreTexte::texte;
      for (const auto& e : v.elements) a.texte += (a.texte.empty() ? "" : ",") + e;
      break;
    }
    case ValeurAttribut::Genre::texte: a.genre = GenreTexte::texte; a.texte = v.texte; break;
  }
  return a;
}

std::string formater_valeur(const AttributDeveloppe& a, std::size_t capacite) {
  std::string ligne;
  char nombre[64];
  switch (a.genre) {
    case GenreTexte::entier:
      std::snprintf(nombre, sizeof nombre, "%lld", a.entier);
      ligne = nombre;
      break;
    case GenreTexte::reel:
      // %f prints six decimals, so 2.5 gives "2.500000".
      std::snprintf(nombre, sizeof nombre, "%f", a.reel);
      ligne = nombre;
      break;
    case GenreTexte::texte: ligne = a.texte; break;
    case GenreTexte::liste:
      if (!a.texte.empty()) {
        ligne = "[" + a.texte + "]";
      } else {
        std::snprintf(nombre, sizeof nombre, "[%lld]", a.elements);
        ligne = nombre;
      }
      break;
  }
  // The unit is added before the cut, so it can be cut off.
  if (!a.unite.empty()) ligne += " " + a.unite;
  // capacite 0 means no cut. With capacite 5, "12.500000 m" becomes "12.5" before the break.
  if (capacite > 0 && ligne.size() > capacite - 1) ligne.resize(capacite - 1);
  return ligne + "\n";
}

}  // namespace corvel::chartengine
