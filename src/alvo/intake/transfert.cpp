#include "alvo/intake/transfert.hpp"

namespace corvel::alvo::intake {

Transfert transfert(t_result_analyse& r) {
  Transfert t;
  if (r.recu(1) && r.recu(2)) t.position = shared::t_position{r.latitude, r.longitude};
  if (r.recu(3)) t.cap_fond = r.valeurs[3];
  if (r.recu(5)) t.vitesse_fond = r.valeurs[5];
  if (r.recu(6)) {
    t.cap_surface = r.valeurs[6];
    t.donnees_eau = true;
  }
  if (r.recu(9)) {
    t.vitesse_surface = r.valeurs[9];
    t.donnees_eau = true;
  }
  if (r.recu(8)) t.sondeur = r.valeurs[8];
  if (r.recu(10)) {
    t.vent_apparent_angle = r.valeurs[10];
    t.vent_apparent_direction = r.vent_apparent_direction;
  }
  if (r.recu(11)) t.vent_apparent_vitesse = r.valeurs[11];
  if (r.recu(12)) {
    t.vent_apparent_angle = r.valeurs[12];
    t.vent_apparent_direction = r.vent_apparent_direction;
  }
  if (r.recu(13)) t.vent_reel_direction = r.valeurs[13];
  if (r.recu(14)) t.vent_reel_vitesse = r.valeurs[14];
  if (r.recu(15)) {
    t.declinaison = r.valeurs[15];
    t.declinaison_texte = r.declinaison;
    r.recus[15] = false;
  }
  return t;
}

std::map<std::string, double> colonnes_recues(const std::vector<ColonneHistorique>& colonnes,
                                              const t_result_analyse& r) {
  std::map<std::string, double> m;
  for (const auto& c : colonnes)
    if (r.recu(c.code)) m[c.champ] = r.valeurs[c.code];
  return m;
}

}  // namespace corvel::alvo::intake
