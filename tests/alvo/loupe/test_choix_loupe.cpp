// The magnifier's choice of chart (visibility, mode, ties, the zoom bar's
// steps), its tide port and its window frames.
#include <gtest/gtest.h>

#include "alvo/loupe/choix_loupe.hpp"
#include "alvo/tides/table_courants.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::loupe {
namespace {

using charts::FicheCarte;

// A square chart centred on kCentre with a half-side of demi degrees. The western edge is in
// haut_long and the eastern edge in bas_long, so a larger demi means a less detailed chart.
FicheCarte fiche(const std::string& nom, double demi, double visible = 1, int codage = 0) {
  FicheCarte f;
  f.nom = nom;
  f.haut_lat = 47.7 + demi;
  f.bas_lat = 47.7 - demi;
  f.haut_long = -3.36 - demi;
  f.bas_long = -3.36 + demi;
  f.largeur = 100;
  f.hauteur = 100;
  f.visible = visible;
  f.codage = codage;
  f.fichier = nom + ".bmp";
  return f;
}

// Inside every chart made by fiche, whatever its size.
const shared::t_position kCentre{47.7, -3.36};

TEST(ChoixLoupe, MostDetailedVisibleOfTheMode) {
  struct Cas {
    std::vector<FicheCarte> fiches;
    ModeLoupe mode;
    int attendu;
  };
  // The expected value is the index of the smallest chart that covers the centre, is visible and
  // belongs to the mode, or -1. A Visible value of 0.5 or 2 excludes a chart. Charts with codage
  // -2 count only in satellite mode.
  const Cas cas[] = {
      {{fiche("A", 1), fiche("B", 0.1), fiche("C", 0.5)}, ModeLoupe::Details, 1},
      {{fiche("A", 1), fiche("B", 0.1, 0.5), fiche("C", 0.5)}, ModeLoupe::Details, 2},  // "Visible" exactly 1
      {{fiche("A", 1), fiche("B", 0.1, 2)}, ModeLoupe::Details, 0},
      {{fiche("A", 0.1), fiche("B", 0.1)}, ModeLoupe::Details, 1},                       // ties: the later
      {{fiche("A", 1), fiche("S", 0.05, 1, -2)}, ModeLoupe::Details, 0},                 // no pictures
      {{fiche("A", 1), fiche("S", 0.05, 1, -2)}, ModeLoupe::Satellites, 1},
      {{fiche("A", 1)}, ModeLoupe::Satellites, -1},
      {{fiche("F", 0.1)}, ModeLoupe::Details, 0},
  };
  for (const auto& c : cas) EXPECT_EQ(choisir_detail(c.fiches, kCentre, c.mode), c.attendu);
  std::vector<FicheCarte> ailleurs{fiche("A", 1)};
  // A centre outside every chart gives -1.
  EXPECT_EQ(choisir_detail(ailleurs, {10, -30}, ModeLoupe::Details), -1);
}

TEST(ChoixLoupe, ZoomBarStepsOutFromTheChartShown) {
  const std::vector<FicheCarte> f{fiche("D", 2), fiche("A", 0.1), fiche("C", 1), fiche("B", 0.5), fiche("B2", 0.5)};
  // From the span shown: A (0.2) -> B (1.0, ties: the earlier) -> C (2.0) -> D (4.0) -> none.
  EXPECT_EQ(choisir_moins_detaille(f, kCentre, f[1].ecart()), 3);
  EXPECT_EQ(choisir_moins_detaille(f, kCentre, f[3].ecart()), 2);
  EXPECT_EQ(choisir_moins_detaille(f, kCentre, f[2].ecart()), 0);
  EXPECT_EQ(choisir_moins_detaille(f, kCentre, f[0].ecart()), -1);
}

TEST(ChoixLoupe, TidePortOfTheSmallestAtlasPage) {
  TempDir dir;
  const auto atlas = dir.path() / "bdcourants.db";
  // Before the atlas file exists, the result is an empty string.
  EXPECT_EQ(port_du_centre(atlas, kCentre), "");
  {
    auto t = platform::Table::open_or_create(atlas, tides::schema_bdcourants());
    auto ligne = [&](const char* port, double demi) {
      t.append();
      t.set_string("Carte", port);
      t.set_float("Haut lat", 47.7 + demi);
      t.set_float("Bas lat", 47.7 - demi);
      t.set_float("Haut long", -3.36 - demi);
      t.set_float("Bas long", -3.36 + demi);
      t.set_string("Reference", port);
      t.set_integer("delat", 0);
      t.post();
    };
    ligne("BREST", 2);
    ligne("PORT-TUDY", 0.3);
    ligne("LE HAVRE", 1);
  }
  // All three pages cover the centre. PORT-TUDY, with a half-side of 0.3, is the smallest, and its
  // Reference is returned.
  EXPECT_EQ(port_du_centre(atlas, kCentre), "PORT-TUDY");
  // At latitude 46.0 only BREST (47.7 ± 2) covers the point; LE HAVRE reaches down only to 46.7.
  EXPECT_EQ(port_du_centre(atlas, {46.0, -3.36}), "BREST");
  EXPECT_EQ(port_du_centre(atlas, {10, -30}), "");
}

TEST(ChoixLoupe, DockedAndFloatingFrames) {
  EXPECT_EQ(cadre_amarre(1280, 1000), (Cadre{919, 310, 303, 690}));
  EXPECT_EQ(cadre_amarre(1280, 400).height, 250);  // a low main window still leaves a usable magnifier
  struct Cas {
    Cadre avant, apres;
  };
  // The cases bound a floating frame's width to 250..600 and its height to 250..1000, and keep its
  // position. A frame already within these bounds is returned unchanged.
  const Cas cas[] = {{{0, 0, 100, 2000}, {0, 0, 250, 1000}},
                     {{5, 6, 700, 100}, {5, 6, 600, 250}},
                     {{1, 2, 300, 400}, {1, 2, 300, 400}}};
  for (const auto& c : cas) EXPECT_EQ(borner_flottant(c.avant), c.apres);
}

}  // namespace
}  // namespace corvel::alvo::loupe
