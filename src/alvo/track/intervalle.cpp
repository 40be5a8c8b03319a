/*
 * Builds and parses the bounds of the history interval, and steps calendar dates by whole months.
 */
#include "alvo/track/intervalle.hpp"

#include <algorithm>

namespace corvel::alvo::track {

using shared::CivilDateTime;
using shared::DateTime;

// One day earlier by taking 1 from the day count; the end is left unbounded.
Intervalle intervalle_initial(DateTime maintenant) { return {DateTime(maintenant.days() - 1.0), std::nullopt}; }

std::string texte_borne(const std::optional<DateTime>& borne, bool debut) {
  if (!borne) return std::string(debut ? kTexteDebut : kTexteFin);
  return borne->to_short_text();
}

std::optional<BorneLue> lire_borne(std::string_view texte) {
  // Either keyword gives an unbounded bound, whichever side it is typed on.
  if (texte == kTexteDebut || texte == kTexteFin) return BorneLue{};
  if (auto d = DateTime::from_short_text(texte)) return BorneLue{*d};
  return std::nullopt;
}

DateTime jour_heure(int annee, int mois, int jour, int heure) {
  return DateTime::from_civil(annee, mois, jour, std::clamp(heure, 0, 23));
}

namespace {

int jours_du_mois(int annee, int mois) {
  int j = 31;
  while (j > 28 && !shared::is_valid_date(annee, mois, j)) --j;
  return j;
}

DateTime decaler(DateTime d, int pas) {
  CivilDateTime c = d.to_civil();
  // Months counted from year 0: 31/03/2024 one back gives 2024*12 + 1, February 2024, and the day
  // is clamped to 29.
  int m = c.year * 12 + (c.month - 1) + pas;
  // Before January 2000 the date is returned unchanged.
  if (m < 2000 * 12) return d;
  c.year = m / 12;
  c.month = m % 12 + 1;
  c.day = std::min(c.day, jours_du_mois(c.year, c.month));
  return DateTime::from_civil(c);
}

}  // namespace

DateTime mois_precedent(DateTime d) { return decaler(d, -1); }
DateTime mois_suivant(DateTime d) { return decaler(d, 1); }

}  // namespace corvel::alvo::track
