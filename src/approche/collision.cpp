#include "approche/collision.hpp"

#include <cmath>

#include "approche/geometrie.hpp"

namespace corvel::approche {

namespace {
// Whole milliseconds: the table keeps date-times to the millisecond, and day
// fractions would put a period of exactly 60 s a hair above 60 s.
long long millisecondes(double jours) { return std::llround(jours * 86400000.0); }

void deplacer_reference(Releve& r) {
  r.relev_dth = r.dth;
  r.relevement = r.dernier_relevement;
  r.distance = r.derniere_distance;
}
}  // namespace

Controle controler(Releve& r, const ReglagesDetection& reglages) {
  Controle c;
  if (!r.relev_dth) {
    deplacer_reference(r);
    c.reference_deplacee = true;
    return c;
  }
  if (millisecondes(r.dth.days() - r.relev_dth->days()) > millisecondes(reglages.ecart_dth)) {
    const bool stable = ecart_relevements(r.relevement, r.dernier_relevement) < reglages.ecart_relevement;
    const bool rapproche = r.distance > r.derniere_distance;
    c.verdict = stable && rapproche;
    deplacer_reference(r);
    c.reference_deplacee = true;
  }
  return c;
}

}  // namespace corvel::approche
