/*
 * Writing builds the whole text in memory and hands it to ecrire_fichier_atomique. Reading takes
 * the whole file, deletes it, and splits it with decouper_lignes.
 */
#include "shared/contrats/nmea_txt.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

#include "shared/contrats/fichier_atomique.hpp"

namespace corvel::contrats {

void TexteNmea::ecrire(const std::filesystem::path& fichier) const { ecrire_fichier_atomique(fichier, texte_); }

std::vector<std::string> decouper_lignes(std::string_view texte) {
  std::vector<std::string> lignes;
  std::size_t debut = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '\n' && texte[i] != '\r') continue;
    lignes.emplace_back(texte.substr(debut, i - debut));
    // CR LF counts as one end of line. Blank lines between ends are kept: "a\n\nb" gives a, an
    // empty line, then b.
    if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  if (debut < texte.size()) lignes.emplace_back(texte.substr(debut));
  return lignes;
}

std::optional<std::vector<std::string>> lire_et_supprimer_nmea(const std::filesystem::path& fichier) {
  std::string contenu;
  {
    std::ifstream in(fichier, std::ios::binary);
    // An existing empty file gives an empty list, not nothing. The stream is closed at the end of
    // this block, before the removal.
    if (!in) return std::nullopt;
    contenu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::error_code ec;
  std::filesystem::remove(fichier, ec);  // a file that cannot be deleted is read again next cycle
  return decouper_lignes(contenu);
}

}  // namespace corvel::contrats
