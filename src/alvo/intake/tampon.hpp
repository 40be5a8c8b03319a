#pragma once
// The text buffer of a read cycle: the lines of "nmea.txt" in file order,
// joined without separators, followed by the end marker ",&|".
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::intake {

inline constexpr std::size_t kTailleTampon = 4000;
inline constexpr std::size_t kTailleLignes = 3997;  // room left for ",&|"
inline constexpr std::string_view kFinTampon = ",&|";

struct TamponNmea {
  std::string texte;         // the lines, then ",&|"
  int lignes_ignorees = 0;   // lines that are not sentences (noise, empty)
  int lignes_perdues = 0;    // whole sentences left out because the buffer was full

  // Position of the "|" end marker: the buffer length the decoder uses.
  std::size_t longueur() const { return texte.empty() ? 0 : texte.size() - 1; }
};

// Builds the buffer from lines (without their line ends). A line that does not
// begin with "$" or "!" cannot be a sentence: joined to the previous one it
// would lengthen that sentence's last field, so it is left out and counted.
// A sentence that no longer fits is left out whole rather than cut, so that a
// field is never read shortened.
TamponNmea construire_tampon(const std::vector<std::string>& lignes);

// Reads "nmea.txt" (or any file) and deletes it; an absent file gives an
// empty buffer (nothing to decode) and `present` false.
struct LectureNmea {
  TamponNmea tampon;
  bool present = false;
};
LectureNmea lire_et_supprimer(const std::filesystem::path& fichier);

}  // namespace corvel::alvo::intake
