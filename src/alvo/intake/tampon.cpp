#include "alvo/intake/tampon.hpp"

#include "shared/contrats/nmea_txt.hpp"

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

LectureNmea lire_et_supprimer(const std::filesystem::path& fichier) {
  LectureNmea r;
  auto lignes = contrats::lire_et_supprimer_nmea(fichier);
  r.present = lignes.has_value();
  r.tampon = construire_tampon(lignes ? *lignes : std::vector<std::string>{});
  return r;
}

}  // namespace corvel::alvo::intake
