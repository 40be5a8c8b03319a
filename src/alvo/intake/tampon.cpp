#include "alvo/intake/tampon.hpp"

#include <fstream>
#include <iterator>
#include <system_error>

namespace corvel::alvo::intake {

TamponNmea construire_tampon(const std::vector<std::string>& lignes) {
  TamponNmea t;
  t.texte.reserve(kTailleTampon);
  for (const auto& l : lignes) {
    if (l.empty() || (l.front() != '$' && l.front() != '!')) {
      ++t.lignes_ignorees;
      continue;
    }
    if (t.texte.size() + l.size() > kTailleLignes) {
      ++t.lignes_perdues;
      continue;
    }
    t.texte += l;
  }
  t.texte += kFinTampon;
  return t;
}

std::vector<std::string> decouper_lignes(std::string_view texte) {
  std::vector<std::string> lignes;
  std::size_t debut = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    if (texte[i] != '\n' && texte[i] != '\r') continue;
    lignes.emplace_back(texte.substr(debut, i - debut));
    if (texte[i] == '\r' && i + 1 < texte.size() && texte[i + 1] == '\n') ++i;
    debut = i + 1;
  }
  if (debut < texte.size()) lignes.emplace_back(texte.substr(debut));
  return lignes;
}

LectureNmea lire_et_supprimer(const std::filesystem::path& fichier) {
  LectureNmea r;
  std::string contenu;
  {
    std::ifstream in(fichier, std::ios::binary);
    if (!in) {
      r.tampon = construire_tampon({});
      return r;
    }
    contenu.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  r.present = true;
  std::error_code ec;
  std::filesystem::remove(fichier, ec);  // a file held open elsewhere is read again next cycle
  r.tampon = construire_tampon(decouper_lignes(contenu));
  return r;
}

}  // namespace corvel::alvo::intake
