/*
 * Computes a reading's details from one record of the readings table: the wind angle off the bow
 * and its text, and arrows on a fixed plot scaled so that the largest speed is 90 units. It also
 * checks that zero, negative or NaN speeds stay inside the plot, that a record is picked by its
 * number, and that speed text uses a comma decimal. releve builds a record from the few fields the
 * computation uses, and lire_enregistrement reads one back from a table written through the shared
 * fixtures.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "alvo/track/details_releve.hpp"
#include "fixtures.hpp"
#include "temp_dir.hpp"

namespace corvel::alvo::track {
namespace {

// Only the fields used by calculer_details are filled; wind speed defaults to 12.5, so the texts
// read "12,5 Knts".
EnregistrementDetails releve(double vent_origine, double cap_surface, double cap_fond, double s, double g,
                             double vent = 12.5) {
  EnregistrementDetails e;
  e.vent_reel_origine = vent_origine;
  e.vent_reel_vitesse = vent;
  e.cap_surface = cap_surface;
  e.cap_fond = cap_fond;
  e.vitesse_surface = s;
  e.vitesse_fond = g;
  return e;
}

// The arrow's length, used to check that no arrow leaves the 90-unit plot.
double longueur(const Fleche& f) { return std::hypot(f.x, f.y); }

TEST(DetailsReleve, WindAngleOffTheBowAndItsText) {
  struct Cas {
    double vent, cap;
    double w, affiche;
    const char* texte;
  };
  // angle_vent is the wind origin minus the heading, taken modulo 360 (350 - 10 gives 340; 10 -
  // 200 wraps to 170). angle_affiche folds it into 0..180, so 340 gives 20. The 190.5 case folds
  // to 169.5 and is shown as 170, while 90.4 stays 90.4, and a zero decimal is dropped from the
  // text.
  const Cas cas[] = {
      {350, 10, 340, 20, "12,5 Knts  20°"},
      {100, 10, 90, 90, "12,5 Knts  90°"},
      {10, 10, 0, 0, "12,5 Knts  0°"},
      {190, 10, 180, 180, "12,5 Knts  180°"},
      {10, 200, 170, 170, "12,5 Knts  170°"},
      {200.5, 10, 190.5, 170, "12,5 Knts  170°"},  // 169.5 rounded to even
      {100.4, 10, 90.4, 90.4, "12,5 Knts  90,4°"},
  };
  for (const auto& c : cas) {
    const auto e = releve(c.vent, c.cap, c.cap, 5, 5);
    const auto d = calculer_details(e, 6);
    EXPECT_NEAR(d.angle_vent, c.w, 1e-9) << c.vent << "/" << c.cap;
    EXPECT_NEAR(d.angle_affiche, c.affiche, 1e-9) << c.vent << "/" << c.cap;
    EXPECT_EQ(texte_vent(e, d), c.texte) << c.vent << "/" << c.cap;
  }
}

// The wind arrow is always 90 units long. Here the wind is 340 off the bow: 90*sin 340 is about
// -30.8, rounding to -31, and 90*cos 340 is about 84.6, rounding to 85.
TEST(DetailsReleve, ArrowsOnTheFixedPlot) {
  // Wind from 350 with heading 10: up and to the left, 90 long.
  auto d = calculer_details(releve(350, 10, 10, 4, 4), 5);
  EXPECT_EQ(d.vent, (Fleche{-31, 85}));
  // Wind from 100, heading 10: straight right.
  d = calculer_details(releve(100, 10, 10, 4, 4), 5);
  EXPECT_EQ(d.vent, (Fleche{90, 0}));
  // The largest speed gives 90 units whichever it is; the others scale.
  struct Cas {
    double s, p, g;
    Fleche surface, polaire, fond;
  };
  // Each speed arrow points straight up with length 90 * speed / largest of the three speeds: 6, 3
  // and 2 give 90, 45 and 30. With 0.5 and two zeros, the surface speed alone reaches 90.
  const Cas cas[] = {
      {6, 3, 2, {0, 90}, {0, 45}, {0, 30}},
      {3, 6, 2, {0, 45}, {0, 90}, {0, 30}},
      {2, 3, 6, {0, 30}, {0, 45}, {0, 90}},
      {6, 6, 6, {0, 90}, {0, 90}, {0, 90}},
      {0.5, 0, 0, {0, 90}, {0, 0}, {0, 0}},
  };
  for (const auto& c : cas) {
    d = calculer_details(releve(0, 0, 0, c.s, c.g), c.p);
    EXPECT_EQ(d.surface, c.surface) << c.s << " " << c.p << " " << c.g;
    EXPECT_EQ(d.polaire, c.polaire) << c.s << " " << c.p << " " << c.g;
    EXPECT_EQ(d.fond, c.fond) << c.s << " " << c.p << " " << c.g;
    EXPECT_EQ(d.vent, (Fleche{0, 90}));
  }
  // Speed over ground along the drift: course 100 with heading 10 points right.
  d = calculer_details(releve(0, 10, 100, 5, 5), 0);
  EXPECT_NEAR(d.derive, 90, 1e-9);
  EXPECT_EQ(d.fond, (Fleche{90, 0}));
  d = calculer_details(releve(0, 100, 10, 5, 5), 0);
  EXPECT_NEAR(d.derive, 270, 1e-9);
  EXPECT_EQ(d.fond, (Fleche{-90, 0}));
}

// With all speeds zero, the maximum is 0, the scale stays 90 and every arrow, the wind included,
// has zero length.
TEST(DetailsReleve, NoSpeedMeansNoArrowAndBadSpeedsStayInsideThePlot) {
  auto d = calculer_details(releve(123, 10, 50, 0, 0), 0);
  EXPECT_EQ(d.maximum, 0);
  EXPECT_EQ(d.echelle, 90);
  for (const auto& f : {d.vent, d.polaire, d.surface, d.fond}) EXPECT_EQ(f, (Fleche{0, 0}));
  // Negative speeds alone, or values that are not numbers, draw nothing
  // outside the plot.
  for (const auto& e : {releve(123, 10, 50, -2, -1), releve(123, 10, 50, std::nan(""), 3)}) {
    d = calculer_details(e, std::nan(""));
    for (const auto& f : {d.vent, d.polaire, d.surface, d.fond}) EXPECT_LE(longueur(f), 90.5);
  }
}

// lire_enregistrement returns nothing for a missing file or an empty table. Number 0 means the
// last record, and 1..n count from the first record across all ships, so record 2 is Boreal's. Any
// number outside 0..n throws ErreurDetails.
TEST(DetailsReleve, ReadsTheRecordByItsNumberInTheWholeTable) {
  TempDir dir;
  const auto f = dir.path() / "releves.db";
  EXPECT_FALSE(lire_enregistrement(f, 0));
  {
    auto t = essai::table_releves(f);
    EXPECT_FALSE(lire_enregistrement(f, 0));  // no rows: nothing shown
    for (int i = 1; i <= 3; ++i) {
      t.append();
      t.set_string("Identification", i == 2 ? "Boreal" : "Alize");
      t.set_string("Date", essai::heure(8 + i).to_table_text());
      t.set_float("vent_reel_origine", 100.0 * i);
      t.set_float("vent_reel_vitesse", 10.0 + i);
      t.set_float("cap_surface", 10.0 * i);
      t.set_float("cap_fond", 20.0 * i);
      t.set_float("vitesse_surface", 5.0 + i);
      t.set_float("vitesse_fond", 6.0 + i);
      t.post();
    }
  }
  const auto deux = lire_enregistrement(f, 2);
  ASSERT_TRUE(deux);
  EXPECT_EQ(deux->date, essai::heure(10));
  EXPECT_EQ(deux->vent_reel_origine, 200);
  EXPECT_EQ(deux->vent_reel_vitesse, 12);
  EXPECT_EQ(deux->cap_surface, 20);
  EXPECT_EQ(deux->cap_fond, 40);
  EXPECT_EQ(deux->vitesse_surface, 7);
  EXPECT_EQ(deux->vitesse_fond, 8);
  const auto derniere = lire_enregistrement(f, 0);
  ASSERT_TRUE(derniere);
  EXPECT_EQ(derniere->date, essai::heure(11));
  EXPECT_EQ(lire_enregistrement(f, 1)->date, essai::heure(9));
  for (int hors : {4, -1, 1000}) EXPECT_THROW(lire_enregistrement(f, hors), ErreurDetails) << hors;
}

// texte_vitesse gives one decimal with a comma. 6.25 gives "6,2", so that half is rounded down,
// while 12.36 gives "12,4".
TEST(DetailsReleve, SpeedText) {
  EXPECT_EQ(texte_vitesse(6.25), "6,2");
  EXPECT_EQ(texte_vitesse(0), "0,0");
  EXPECT_EQ(texte_vitesse(12.36), "12,4");
}

}  // namespace
}  // namespace corvel::alvo::track
