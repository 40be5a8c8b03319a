#pragma once
// Import of marks from a text file, one mark a line: name, latitude,
// longitude (decimal degrees, comma or point) separated by tabs or ";". A
// line beginning with "/" ends the import. Every line that cannot become a
// mark is written to the report "incd_import.txt" and skipped; the others are
// appended, one at a time, so that the user can look at each new mark before
// the next one is taken. Nothing already in the store is overwritten.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "alvo/navdata/marques.hpp"

namespace corvel::alvo::navdata {

inline constexpr std::string_view kRapportImport = "incd_import.txt";
inline constexpr int kMsgImportIncomplete = 18;
inline constexpr int kMsgImportEffectuee = 19;

// The lines of a text whatever its line ends (CR LF, LF or CR alone).
std::vector<std::string> lignes_texte(std::string_view texte);
// The fields of one line, cut at tabs and ";", blanks around each removed.
std::vector<std::string> champs_ligne(std::string_view ligne);
// Number of characters of a UTF-8 text.
std::size_t longueur_caracteres(std::string_view utf8);

class ImportMarques {
 public:
  // Reads the whole source (UTF-8, or Windows-1252 when it is not valid
  // UTF-8) and creates the report empty. Throws std::runtime_error when
  // either file cannot be opened.
  ImportMarques(Marques& marques, const std::filesystem::path& source, const std::filesystem::path& rapport);

  // Takes lines until one is stored: its name as stored. Nothing once the
  // import is over (end of file or a line beginning with "/").
  std::optional<std::string> suivante();

  bool termine() const { return termine_; }
  // Lines written to the report so far, as written (UTF-8).
  const std::vector<std::string>& signalees() const { return signalees_; }
  // The message number to show at the end: 18 when a line was reported,
  // else 19.
  int message_fin() const { return signalees_.empty() ? kMsgImportEffectuee : kMsgImportIncomplete; }

 private:
  // Checks and stores one line; its stored name, or nothing when it was
  // reported or blank.
  std::optional<std::string> traiter(std::size_t numero, const std::string& ligne);
  void signaler(const std::string& texte);

  Marques& marques_;
  std::vector<std::string> lignes_;
  std::size_t suivante_ = 0;
  bool termine_ = false;
  std::ofstream rapport_;
  std::vector<std::string> signalees_;
};

}  // namespace corvel::alvo::navdata
