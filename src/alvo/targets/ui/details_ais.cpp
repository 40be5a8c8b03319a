#include "alvo/targets/ui/details_ais.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "shared/conversion.hpp"

namespace corvel::alvo::targets::ui {

std::string nombre_virgule(double v) {
  char texte[64];
  std::snprintf(texte, sizeof texte, "%.10g", v);
  std::string s(texte);
  // snprintf follows the C locale, which this program never changes.
  for (auto& c : s)
    if (c == '.') c = ',';
  return s;
}

namespace {

std::string texte_type(std::int64_t type) {
  switch (type) {
    case 1: case 2: case 3:
    case 18: case 19:  // Class B position reports fill the same fields
      return "position reports";
    default: return "";
  }
}

// Speeds of 102.3 and above, angles of 360 and above mean "not available".
std::string ou_non_disponible(double v, double limite, const char* unite) {
  if (!(v < limite)) return kNonDisponible;
  return nombre_virgule(v) + unite;
}

}  // namespace

DetailsAis details_ais(const platform::Table& t) {
  DetailsAis d;
  d.type = texte_type(static_cast<std::int64_t>(t.as_float("message_id")));
  d.cle = t.as_string("user_id");
  d.statut = t.as_string("navigational_status");
  d.vitesse = ou_non_disponible(t.as_float("sog"), 102.3, " knots");
  d.precision = t.as_string("accurance");
  d.route = ou_non_disponible(t.as_float("cog"), 360.0, " \u00b0");
  d.cap = ou_non_disponible(t.as_float("true_heading"), 360.0, " \u00b0");
  const double lat = t.as_float("latitude"), lon = t.as_float("longitude");
  if (std::fabs(lon) > 180.0 || std::fabs(lat) > 80.0) {
    d.latitude = d.longitude = kNonDisponible;
  } else {
    const auto textes = shared::position_vers_textes(lat, lon);
    d.latitude = textes.latitude;
    d.longitude = textes.longitude;
    d.centre = {lat, lon};
  }
  return d;
}

}  // namespace corvel::alvo::targets::ui
