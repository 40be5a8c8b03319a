#pragma once
// "nmea.txt": centrale writes its reception buffer there on request and
// alvo_exe reads and deletes it one second later. One sentence per line, lines
// ended by CR LF, written as a whole; the reader also takes LF or CR alone.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::contrats {

inline constexpr std::string_view kFichierNmea = "nmea.txt";
inline constexpr std::string_view kFinLigneNmea = "\r\n";

// The file's text, built line by line, then written atomically.
class TexteNmea {
 public:
  void reserver(std::size_t octets) { texte_.reserve(octets); }
  void ajouter(std::string_view ligne) {
    texte_ += ligne;
    texte_ += kFinLigneNmea;
  }
  const std::string& texte() const { return texte_; }
  // Throws ErreurEcriture when it cannot.
  void ecrire(const std::filesystem::path& fichier) const;

 private:
  std::string texte_;
};

// Splits a text into lines at LF, CR LF or CR; no empty last line.
std::vector<std::string> decouper_lignes(std::string_view texte);

// The lines of the file, which is then deleted; nothing when there is no
// file (nothing was collected since the last read).
std::optional<std::vector<std::string>> lire_et_supprimer_nmea(const std::filesystem::path& fichier);

}  // namespace corvel::contrats
