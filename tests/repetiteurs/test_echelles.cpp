// Scales and needles of the gauges, with the points the dials must hit.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "repetiteurs/echelles.hpp"
#include "repetiteurs/extremes.hpp"

namespace corvel::repetiteurs {
namespace {

struct CasAiguille {
  Echelle echelle;
  double valeur;
  Pointe attendu;
};

class PointeCadran : public ::testing::TestWithParam<CasAiguille> {};

TEST_P(PointeCadran, TombeOuIlFaut) {
  const auto& c = GetParam();
  EXPECT_EQ(pointe_cadran(c.echelle, c.valeur), c.attendu) << "valeur " << c.valeur;
}

constexpr Echelle kMoteur{4, 8}, kVent{30, -120}, kVitesse{2, 4};

INSTANTIATE_TEST_SUITE_P(
    Cadrans, PointeCadran,
    ::testing::Values(
        // Engine dial: 24 at the top, 36 at the right, 42 and 6 below, 0 and 48 straight down.
        CasAiguille{kMoteur, 24, {0, 100}}, CasAiguille{kMoteur, 36, {100, 0}}, CasAiguille{kMoteur, 42, {71, -71}},
        CasAiguille{kMoteur, 6, {-71, -71}}, CasAiguille{kMoteur, 0, {0, -100}}, CasAiguille{kMoteur, 48, {0, -100}},
        CasAiguille{kMoteur, 12, {-100, 0}}, CasAiguille{kMoteur, 60, {0, -100}}, CasAiguille{kMoteur, -3, {0, -100}},
        // Wind dial: 0 up, 45 upper right, 90 right, 180 down, 270 left, 300 upper left.
        CasAiguille{kVent, 0, {0, 100}}, CasAiguille{kVent, 45, {71, 71}}, CasAiguille{kVent, 90, {100, 0}},
        CasAiguille{kVent, 180, {0, -100}}, CasAiguille{kVent, 270, {-100, 0}}, CasAiguille{kVent, 300, {-87, 50}},
        CasAiguille{kVent, 360, {0, -100}},
        // Speed dial (b = 2a): one turn from 0 to 24.
        CasAiguille{kVitesse, 12, {0, 100}}, CasAiguille{kVitesse, 6, {-100, 0}},
        CasAiguille{kVitesse, 18, {100, 0}}, CasAiguille{kVitesse, 24, {0, -100}}));

TEST(AngleVent, TroisCentSoixanteEstLeHaut) {
  // The intake keeps 360 as it is; on a dial it must read as 0, not fall off the scale.
  EXPECT_EQ(pointe_cadran(kVent, angle_vent(360)), (Pointe{0, 100}));
  EXPECT_EQ(angle_vent(-90), 270);
  EXPECT_EQ(angle_vent(405), 45);
}

TEST(EtiquettesCadran, ValeursAbsoluesEtRoseDuVentReel) {
  const std::array<std::string, 9> moteur{"8", "12", "16", "20", "24", "28", "32", "36", "40"};
  EXPECT_EQ(etiquettes_cadran(kMoteur), moteur);
  const std::array<std::string, 9> apparent{"120", "90", "60", "30", "0", "30", "60", "90", "120"};
  EXPECT_EQ(etiquettes_cadran(kVent), apparent);
  const std::array<std::string, 9> reel{"240", "270", "300", "330", "0", "30", "60", "90", "120"};
  EXPECT_EQ(etiquettes_cadran(kVent, true), reel);
}

struct CasDemi {
  Echelle echelle;
  double valeur;
  bool absolu;
  Pointe attendu;
};

class PointeDemi : public ::testing::TestWithParam<CasDemi> {};

TEST_P(PointeDemi, TombeOuIlFaut) {
  const auto& c = GetParam();
  EXPECT_EQ(pointe_demi(c.echelle, c.valeur, c.absolu), c.attendu) << "valeur " << c.valeur;
}

INSTANTIATE_TEST_SUITE_P(DemiCadrans, PointeDemi,
                         ::testing::Values(
                             // Batteries (lo 0, hi 30): 15 up, 31 pinned right, 0 and below left.
                             CasDemi{{5, 5}, 15, false, {0, 100}}, CasDemi{{5, 5}, 31, false, {100, 0}},
                             CasDemi{{5, 5}, 30, false, {100, 0}}, CasDemi{{5, 5}, 0, false, {-100, 0}},
                             CasDemi{{5, 5}, -4, false, {-100, 0}}, CasDemi{{5, 5}, 7.5, false, {-71, 71}},
                             // Depth, absolute: -12 points where 12 does.
                             CasDemi{{15, 15}, -12, true, pointe_demi({15, 15}, 12, false)},
                             CasDemi{{15, 15}, -12, false, {-100, 0}},
                             // Rudder (lo -60, hi 60): 0 up.
                             CasDemi{{20, -40}, 0, false, {0, 100}}, CasDemi{{20, -40}, 30, false, {71, 71}}));

TEST(EchelleDemi, BornesEtEtiquettes) {
  EXPECT_EQ(bas_demi({5, 5}), 0);
  EXPECT_EQ(haut_demi({5, 5}), 30);
  const std::array<std::string, 5> barre{"40", "20", "0", "20", "40"};
  EXPECT_EQ(etiquettes_demi({20, -40}), barre);
  const std::array<std::string, 5> generateur{"200", "210", "220", "230", "240"};
  EXPECT_EQ(etiquettes_demi({10, 200}), generateur);
}

struct CasThermo {
  Echelle echelle;
  double valeur;
  int hauteur;
};

class Thermometre : public ::testing::TestWithParam<CasThermo> {};

TEST_P(Thermometre, HauteurDeBarre) {
  EXPECT_EQ(hauteur_barre(GetParam().echelle, GetParam().valeur), GetParam().hauteur);
}

// Air (lo -30, hi 55): the bottom of the range is 33, the top 100.
INSTANTIATE_TEST_SUITE_P(Barres, Thermometre,
                         ::testing::Values(CasThermo{{10, -30}, -30, 33}, CasThermo{{10, -30}, 55, 100},
                                           CasThermo{{10, -30}, 20, 72}, CasThermo{{5, 0}, 0, 33},
                                           CasThermo{{5, 0}, 42.5, 100}, CasThermo{{10, 60}, 90, 57}));

TEST(EchelleThermometre, EtiquettesSignees) {
  const std::array<std::string, 9> air{"-30", "-20", "-10", "0", "10", "20", "30", "40", "50"};
  EXPECT_EQ(etiquettes_thermometre({10, -30}), air);
  EXPECT_DOUBLE_EQ(haut_thermometre({10, -30}), 55);
}

TEST(Compas, BordDeLaRose) {
  EXPECT_EQ(bord_rose(0), bord_rose(360));
  EXPECT_EQ(bord_rose(0), -966);  // 847 pixels a turn plus 119
  EXPECT_EQ(bord_rose(90), -754);
  EXPECT_EQ(bord_rose(359), -121);
  // The strip is drawn so that the heading sits under the middle of the window.
  for (double cap : {0.0, 45.0, 180.0, 359.0}) {
    const double x = -bord_rose(cap) + 115.0;
    EXPECT_NEAR(cap_sous_pixel(x, 230), cap, 0.3) << cap;
  }
}

TEST(Extremes, DemiCadranDuSondeur) {
  // Depth half-dial (lo 0, hi 90) fed -12: lowest -12, highest stays 0.
  Extremes e(haut_demi({15, 15}), bas_demi({15, 15}));
  e.ajouter(-12);
  EXPECT_EQ(e.plus_bas(), -12);
  EXPECT_EQ(e.plus_haut(), 0);
}

TEST(Extremes, MoyenneAuDixieme) {
  Extremes e(100, 0);
  EXPECT_FALSE(e.moyenne().has_value());
  for (double v : {10.0, 10.0, 10.5}) e.ajouter(v);
  EXPECT_DOUBLE_EQ(*e.moyenne(), 10.2);  // 30.5 / 3 = 10.1666
  EXPECT_EQ(e.plus_bas(), 10);
  EXPECT_EQ(e.plus_haut(), 10.5);
}

}  // namespace
}  // namespace corvel::repetiteurs
