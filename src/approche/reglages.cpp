/*
 * Reads the display's four settings from the registry, checking each against its range, and writes
 * back the two steady-bearing check values clamped to their ranges. A value that is out of range
 * or that does not parse reads as its default. Because ecrire_detection stores clamped values
 * within the same bounds lire checks, a later lire_reglages gets back the stored values.
 */
#include "approche/reglages.hpp"

#include <cmath>

#include "platform/registry.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::approche {

namespace {
int lire(const platform::Registry& r, const char* nom, int defaut, int mini, int maxi) {
  const int v = r.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, nom, defaut);
  // An out-of-range value gives the default, not the nearest bound: with mini 0 and maxi 20, a
  // stored 25 reads as the default 1, not as 20.
  return v < mini || v > maxi ? defaut : v;
}
// A decimal value kept as text ("0,5" or "0.5"); an integer value reads too.
double lire_reel(const platform::Registry& r, const char* nom, double defaut, double mini, double maxi) {
  const auto texte = r.read_string(platform::kKeyCorvel, platform::kSectionAlvo, nom, "");
  const auto v = contrats::lire_nombre(texte);
  // Text that does not parse, NaN, an infinity or a value outside [mini, maxi] all give the
  // default.
  return !v || !std::isfinite(*v) || *v < mini || *v > maxi ? defaut : *v;
}
}  // namespace

Reglages lire_reglages(const platform::Registry& registre) {
  Reglages r;
  r.ecart_relevement = lire(registre, "ecart_relevement", 1, 0, kEcartRelevementMaxi);
  r.ecart_dth = lire(registre, "ecart_dth", 60, 0, kEcartDthMaxi);
  r.cpa_mini = lire_reel(registre, "cpa_mini", 0.5, 0.0, 20.0);
  r.tcpa_maxi = lire_reel(registre, "tcpa_maxi", 12.0, 0.0, 240.0);
  return r;
}

void ecrire_detection(platform::Registry& registre, int ecart_relevement, int ecart_dth) {
  // Clamps instead of rejecting: -5 is stored as 0, and 400 seconds is stored as 300.
  auto borner = [](int v, int maxi) { return v < 0 ? 0 : v > maxi ? maxi : v; };
  registre.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_relevement",
                         borner(ecart_relevement, kEcartRelevementMaxi));
  registre.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_dth", borner(ecart_dth, kEcartDthMaxi));
}

}  // namespace corvel::approche
