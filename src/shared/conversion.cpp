#include "shared/conversion.hpp"
#include "shared/contrats/nombre.hpp"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace corvel::shared {

t_deg_min decimal_vers_deg_min(double decimal) {
  t_deg_min r;
  r.hemisphere = decimal < 0.0 ? 1 : 0;
  const double whole = std::trunc(decimal);
  r.degres = std::fabs(whole);
  // This order of operations fixes the last bit of the minutes, on which the
  // position texts already stored in the tables depend.
  r.minutes = std::fabs(decimal - whole) * 60.0 / 100.0 * 100.0;
  return r;
}

double deg_min_vers_decimal(const t_deg_min& r) {
  const double x = r.degres + r.minutes * 100.0 / 60.0 / 100.0;
  return r.hemisphere == 1 ? -x : x;
}

TexteDegMin deg_min_vers_texte(const t_deg_min& r, int kind) {
  TexteDegMin t;
  const bool second = r.hemisphere == 1;
  if (kind == kLatitude)
    t.hemisphere = second ? "S" : "N";
  else
    t.hemisphere = second ? "W" : "E";
  t.degres = format_fixed_width(r.degres, 3, 0, kPoint);
  t.minutes = format_fixed_width(r.minutes, 2, 4, kPoint);
  t.affichage = t.degres;
  t.affichage += kDegre;
  t.affichage += t.minutes;
  t.affichage += "' ";
  t.affichage += t.hemisphere;
  return t;
}

TextesPosition position_vers_textes(double latitude, double longitude) {
  return {deg_min_vers_texte(decimal_vers_deg_min(latitude), kLatitude).affichage,
          deg_min_vers_texte(decimal_vers_deg_min(longitude), kLongitude).affichage};
}

bool saisie_vers_deg_min(std::string_view degres, std::string_view minutes,
                         std::string_view hemisphere, int kind, t_deg_min& r, char separator) {
  if (kind != kLatitude && kind != kLongitude) return true;
  bool ok = true;
  const double max_degres = kind == kLatitude ? 80.0 : 180.0;
  if (const auto d = contrats::lire_nombre(degres, separator); d && *d <= max_degres)
    r.degres = *d;
  else
    ok = false;
  if (const auto m = contrats::lire_nombre(minutes, separator); m && *m < 60.0)
    r.minutes = *m;
  else
    ok = false;
  const char c = hemisphere.empty() ? '\0' : hemisphere.front();
  const char first = kind == kLatitude ? 'N' : 'E';
  const char second = kind == kLatitude ? 'S' : 'W';
  if (c == first || c == first + ('a' - 'A'))
    r.hemisphere = 0;
  else if (c == second || c == second + ('a' - 'A'))
    r.hemisphere = 1;
  else
    ok = false;
  return ok;
}

ResultatReel texte_vers_reel(std::string_view texte, std::string_view label) {
  ResultatReel r;
  if (const auto v = contrats::lire_nombre(texte)) {
    r.valeur = *v;
    r.valide = true;
    return r;
  }
  // A text that fails at its separator (two of them, mixed ones) gives 0
  // without a message; any other wrong character is told to the user.
  const auto stop = texte.find_first_not_of(" +-0123456789");
  if (stop != std::string_view::npos && (texte[stop] == ',' || texte[stop] == '.')) return r;
  r.message = std::string(label) + " invalide";
  r.legende = std::string(kLegendeConversion);
  return r;
}

}  // namespace corvel::shared
