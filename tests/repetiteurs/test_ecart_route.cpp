// The waypoint gauge's markers and texts from the route state.
#include <gtest/gtest.h>

#include "repetiteurs/ecart_route.hpp"

namespace corvel::repetiteurs {
namespace {

struct CasWp {
  std::string nom_wp;
  double distance, relevement, cap_fond, xte;
  int haut, correction, gauche;
  std::string distance_texte, correction_texte, xte_texte;
};

class Ecart : public ::testing::TestWithParam<CasWp> {};

TEST_P(Ecart, MarqueursEtTextes) {
  const auto& c = GetParam();
  contrats::EnregistrementVtrack r;
  r.nom_wp = c.nom_wp;
  r.navire_wp = {c.distance, c.relevement};
  r.cap_fond = c.cap_fond;
  r.xte = c.xte;
  const AffichageWp a = affichage_wp(r, c.nom_wp);
  EXPECT_EQ(a.titre, c.nom_wp);
  EXPECT_EQ(a.haut_marqueur, c.haut);
  EXPECT_EQ(a.correction, c.correction);
  EXPECT_EQ(a.gauche_marqueur, c.gauche);
  EXPECT_EQ(a.distance, c.distance_texte);
  EXPECT_EQ(a.texte_correction, c.correction_texte);
  EXPECT_EQ(a.xte, c.xte_texte);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Ecart,
    ::testing::Values(
        // No active waypoint: no correction, no distance text.
        CasWp{"", 0, 0, 123, 0, -8, 0, 111, "", "0 \u00B0", "XTE:  0 nm"},
        // A distance left in the file without a waypoint is not shown.
        CasWp{"", 2867.37, 90, 123, 0, -8, 0, 111, "", "0 \u00B0", "XTE:  0 nm"},
        CasWp{"Ouessant", 1.234, 10, 350, 0.5, 67, 20, 117, "Distance: 1,23 nm", "20 \u00B0", "XTE:  0,5 nm"},
        // A course of 360 is north.
        CasWp{"Ouessant", 5, 10, 360, -2, 35, 10, 88, "Distance: 5 nm", "10 \u00B0", "XTE:  2 nm"},
        CasWp{"Ouessant", 12, 200, 10, 9.95, -8, -170, 225, "Distance: 12 nm", "-170 \u00B0", ""},
        CasWp{"Sein", 0.004, 90, 270, -9.99, 78, 180, -4, "", "180 \u00B0", "XTE:  9,99 nm"}));

}  // namespace
}  // namespace corvel::repetiteurs
