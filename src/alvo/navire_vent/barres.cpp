#include "alvo/navire_vent/barres.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "shared/contrats/nombre.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::navire_vent {

BorneBarre borne(int barre) {
  switch (barre) {
    case kFondCap: case kSurfaceCap: case kApparentCap: case kVentCap: case kCourantCap: return {0, 359, false};
    case kFondVitesse: case kSurfaceVitesse: case kApparentVitesse: case kVentVitesse: case kCourantVitesse:
      return {0, 500, true};
    case kRemontee: return {0, 90, false};
    default: throw std::out_of_range("barre " + std::to_string(barre));
  }
}

std::string texte_barre(int barre, int position) {
  char t[16];
  if (borne(barre).vitesse)
    std::snprintf(t, sizeof t, "%5.1f", position / 10.0);
  else
    std::snprintf(t, sizeof t, "%3d", position);
  return t;
}

int position_saisie(int barre, const std::string& texte) {
  const auto b = borne(barre);
  const auto v = contrats::lire_nombre(texte);
  if (!v || !std::isfinite(*v)) return std::clamp(0, b.mini, b.maxi);
  const double p = b.vitesse ? *v * 10.0 : *v;
  const double r = shared::round_half_even(std::clamp(p, static_cast<double>(b.mini), static_cast<double>(b.maxi)));
  return static_cast<int>(r);
}

BarresNavire::BarresNavire() { positions_[kRemontee - 1] = 45; }

void BarresNavire::regler(int barre, int position) {
  const auto b = borne(barre);
  positions_.at(static_cast<std::size_t>(barre - 1)) = std::clamp(position, b.mini, b.maxi);
}

double BarresNavire::valeur(int barre) const {
  const int p = (*this)[barre];
  return borne(barre).vitesse ? p / 10.0 : p;
}

void BarresNavire::vent_reel(const shared::t_vecteur& v) {
  raz_vent();
  regler(kVentCap, static_cast<int>(shared::round_half_even_int(v.direction)) % 360);
  regler(kVentVitesse, static_cast<int>(shared::round_half_even_int(v.longueur * 10.0)));
}

void BarresNavire::raz_vent() {
  for (int b = kApparentCap; b <= kVentVitesse; ++b) regler(b, 0);
}

std::optional<int> valeur_admise(int barre, int valeur) {
  const auto b = borne(barre);
  if (valeur < b.mini || valeur > b.maxi) return std::nullopt;
  return valeur;
}

std::string texte_cap_fond(double cap) {
  char t[16];
  std::snprintf(t, sizeof t, "%3.0f", cap);
  return t;
}

std::string texte_vitesse_fond(double vitesse) {
  char t[16];
  std::snprintf(t, sizeof t, "%4.1f", vitesse);
  return t;
}

}  // namespace corvel::alvo::navire_vent
