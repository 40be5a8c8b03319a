#pragma once
// What the update descriptor "fich.updater" tells the installation: its
// first line is the version the server offers.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvel::updater {

inline constexpr const char* kDescripteur = "fich.updater";
// The version of an installation that may always update from the server.
inline constexpr const char* kVersionLibre = "Alvo 3G";

class ErreurDescripteur : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The longest version line accepted.
inline constexpr std::size_t kLigneMax = 256;

// The first line of the descriptor without its line end (a CRLF line loses
// its CR too) and trailing blanks. Throws ErreurDescripteur when the file
// cannot be read, is empty, or its first line is too long or not text.
std::string premiere_ligne(const std::filesystem::path& descripteur);

// The state tag of the status memo.
enum class Statut : int {
  Depart = 0,      // nothing checked yet
  Impossible = 1,  // remote update not allowed for this installation
  AJour = 2,
  Disponible = 3,
};

// The outcome for an offered version. Equal versions are always up to date,
// whatever the installation allows.
Statut analyser(const std::string& offerte, const std::string& installee, const std::string& possible);

// The lines of the status memo for a tag.
std::vector<std::string> lignes_statut(Statut statut, const std::string& offerte, const std::string& web);

}  // namespace corvel::updater
