/*
 * Derives the figures of the record details window: angles relative to the heading, one scale
 * shared by the speed arrows, the arrow ends and the texts of the wind line and speeds. It also
 * reads one record from a table for them, where row 0 means the last row.
 */
#include "alvo/track/details_releve.hpp"

#include <cmath>
#include <numbers>

#include "platform/table.hpp"
#include "shared/decimal_text.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::track {

namespace {

// Adds 360 only once: for the difference of two angles in [0, 360), which lies in (-360, 360), the
// result lies in [0, 360).
double positif_360(double a) { return a < 0.0 ? a + 360.0 : a; }

// NaN and infinities count as 0, so a bad field gives a zero angle or speed instead of spreading
// through the sums.
double nombre(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

// Clockwise from straight up, x from the sine and y from the cosine: 90 degrees with length 90
// ends at (90, 0), 0 degrees at (0, 90).
Fleche fleche(double degres, double longueur) {
  const double a = degres * std::numbers::pi / 180.0;
  return {static_cast<int>(shared::round_half_even_int(std::sin(a) * longueur)),
          static_cast<int>(shared::round_half_even_int(std::cos(a) * longueur))};
}

Details calculer_details(const EnregistrementDetails& e, double vitesse_polaire) {
  Details d;
  // Example: wind from 30 with heading 350 gives -320, then 40 degrees off the bow.
  d.angle_vent = positif_360(nombre(e.vent_reel_origine) - nombre(e.cap_surface));
  d.derive = positif_360(nombre(e.cap_fond) - nombre(e.cap_surface));
  // Past 180 the angle is shown measured the other way: W = 250 shows 110. Up to 180 it is kept
  // unrounded.
  d.angle_affiche = d.angle_vent <= 180.0 ? d.angle_vent : shared::round_half_even(360.0 - d.angle_vent);
  const double s = nombre(e.vitesse_surface);
  const double p = nombre(vitesse_polaire);
  const double g = nombre(e.vitesse_fond);
  // With every speed 0 nothing is scaled: maximum stays 0, echelle keeps its default 90 and each
  // arrow has length 0.
  if (s + p + g != 0.0) {
    // Example: s = 6, p = 8, g = 5 give maximum 8 and echelle 11.25, so the polar arrow is 90
    // units long and the ground arrow 56.25 before rounding its end.
    d.maximum = s >= p ? s : p;
    if (g > d.maximum) d.maximum = g;
    // Negative speeds alone would make the scale infinite or flip the
    // arrows out of the plot: nothing is drawn for them.
    d.echelle = d.maximum > 0.0 ? 90.0 / d.maximum : 0.0;
    if (d.maximum <= 0.0) d.maximum = 0.0;
  }
  // The wind arrow shows direction only: its length is maximum * echelle, which is 90 units
  // whenever some speed is positive.
  d.vent = fleche(d.angle_vent, d.maximum * d.echelle);
  // Polar and water speeds point straight up along the bow; only the ground speed is turned by the
  // drift angle.
  d.polaire = fleche(0.0, p * d.echelle);
  d.surface = fleche(0.0, s * d.echelle);
  d.fond = fleche(d.derive, g * d.echelle);
  return d;
}

std::string texte_vent(const EnregistrementDetails& e, const Details& d) {
  return shared::format_fixed(nombre(e.vent_reel_vitesse), 1) + " Knts  " + shared::format_general(d.angle_affiche) +
         "°";
}

std::string texte_vitesse(double noeuds) { return shared::format_fixed(nombre(noeuds), 1); }

std::optional<EnregistrementDetails> lire_enregistrement(const std::filesystem::path& table, int numero) {
  if (!std::filesystem::exists(table)) return std::nullopt;
  auto t = platform::Table::open(table);
  if (t.is_empty() || !t.has_field("Date")) return std::nullopt;
  const int n = t.record_count();
  // Both 0 (the last row) and n (the last row by number) pass; any other number outside 0..n
  // throws, so a caller can tell a bad number from an empty table.
  if (numero < 0 || numero > n)
    throw ErreurDetails("Enregistrement " + std::to_string(numero) + " absent de " + table.filename().string() +
                        " (" + std::to_string(n) + " enregistrements)");
  if (numero == 0)
    t.last();
  else
    t.move_to(numero);
  auto lire = [&t](const char* champ) { return t.has_field(champ) ? t.as_float(champ) : 0.0; };
  EnregistrementDetails e;
  // An unreadable date becomes a default DateTime instead of failing the read.
  e.date = shared::DateTime::from_table_text(t.as_string("Date")).value_or(shared::DateTime{});
  e.vent_reel_origine = lire("Vent_reel_origine");
  e.vent_reel_vitesse = lire("Vent_reel_vitesse");
  e.cap_surface = lire("Cap_surface");
  e.cap_fond = lire("Cap_fond");
  e.vitesse_surface = lire("Vitesse_surface");
  e.vitesse_fond = lire("Vitesse_fond");
  return e;
}

}  // namespace corvel::alvo::track
