// The display's rules alone: the scale, the bearing difference across north,
// the steady-bearing check, the view mapping, the closest approach (its
// points checked on the WGS84 ellipsoid with GeographicLib's GeodSolve) and
// the settings read back from the registry.
#include <gtest/gtest.h>

#include <QProcess>

#include <cmath>
#include <sstream>
#include <stdexcept>

#include "approche/collision.hpp"
#include "approche/cpa.hpp"
#include "approche/echelle.hpp"
#include "approche/geometrie.hpp"
#include "approche/jeton.hpp"
#include "approche/projection.hpp"
#include "approche/reglages.hpp"
#include "banc.hpp"
#include "geodsolve.hpp"
#include "platform/registry.hpp"

namespace corvel::approche::test {
namespace {

// ---- scale ----

struct CasEchelle {
  double distance;
  int position;
  const char* rayon;
  double pas;
};

// Each case gives the distance in nautical miles from the boat to the waypoint and the bar
// position, radius label and ring spacing expected from it. The listed pairs show that the label
// is the position times 0.05 nm: 60 gives "3 nm" and 9 gives "0,45 nm".
class Echelle : public ::testing::TestWithParam<CasEchelle> {};

// Chains the steps as the window uses them. The automatic position feeds the radius label directly
// and feeds the ring spacing through echelle, so an error in position_automatique fails all three
// checks.
TEST_P(Echelle, AutomaticPositionRadiusAndRings) {
  const auto& c = GetParam();
  const int p = position_automatique(c.distance);
  EXPECT_EQ(p, c.position);
  EXPECT_EQ(texte_rayon(p), c.rayon);
  EXPECT_DOUBLE_EQ(pas_anneaux(echelle(p)), c.pas);
}

// Ring spacing is 1 nm up to scale 6 (position 60) and 5 nm from scale 20 (position 200) up. A NAN
// distance falls back to position 1, as 0 does.
INSTANTIATE_TEST_SUITE_P(Cas, Echelle,
                         ::testing::Values(CasEchelle{0.3, 9, "0,45 nm", 1.0},   // 3 + 6
                                           CasEchelle{2.0, 60, "3 nm", 1.0},     // 20 + 40, S = 6
                                           CasEchelle{0.05, 1, "0,05 nm", 1.0},  // k = 0
                                           CasEchelle{1.0, 30, "1,5 nm", 1.0},   // 10 + 20
                                           CasEchelle{9.0, 200, "10 nm", 5.0},   // S = 20
                                           // No waypoint (d = 0) would give S = 0: the bar stays at 1.
                                           CasEchelle{0.0, 1, "0,05 nm", 1.0},
                                           // Past 19 nm the sum passes the bar's 400.
                                           CasEchelle{25.0, 400, "20 nm", 5.0},
                                           CasEchelle{NAN, 1, "0,05 nm", 1.0}),
                         [](const auto& i) { return "Cas" + std::to_string(i.index); });

// The fixed button for n nm sits at position 20n, so its label reads n nm. echelle is clamped to
// 0.1 below and to 40 above: position 9000 gives the same 40 as 400.
TEST(EchelleBoutons, FixedScalesAndBounds) {
  EXPECT_EQ(position_bouton(1), 20);
  EXPECT_EQ(position_bouton(5), 100);
  EXPECT_EQ(position_bouton(10), 200);
  EXPECT_EQ(position_bouton(20), 400);
  EXPECT_DOUBLE_EQ(echelle(400), 40.0);
  EXPECT_EQ(texte_rayon(400), "20 nm");
  EXPECT_DOUBLE_EQ(pas_anneaux(echelle(400)), 5.0);
  EXPECT_DOUBLE_EQ(echelle(0), 0.1);
  EXPECT_DOUBLE_EQ(echelle(9000), 40.0);
}

// Each array holds the program name first, as argv does. A form is returned only when the expected
// token is the second argument, and a third argument "2" selects the docked form. Any other token,
// or no argument, yields no form.
TEST(Jeton, TokenAndDockedForm) {
  const char* seul[] = {"Vevizode", "k3rt8w2q"};
  const char* amarre[] = {"Vevizode", "k3rt8w2q", "2"};
  const char* autre[] = {"Vevizode", "5207716"};
  const char* rien[] = {"Vevizode"};
  EXPECT_EQ(forme_jeton(2, seul), Forme::Flottante);
  EXPECT_EQ(forme_jeton(3, amarre), Forme::Amarree);
  EXPECT_EQ(forme_jeton(2, autre), std::nullopt);
  EXPECT_EQ(forme_jeton(1, rien), std::nullopt);
}

// ---- bearings ----

struct CasEcart {
  double a, b, ecart;
};
class Ecart : public ::testing::TestWithParam<CasEcart> {};
// Both argument orders are checked, so the difference must be symmetric. The cases include inputs
// below 0 and above 360: 720.5 against 0 gives 0.5.
TEST_P(Ecart, SmallestAngleAcrossNorth) {
  EXPECT_NEAR(ecart_relevements(GetParam().a, GetParam().b), GetParam().ecart, 1e-9);
  EXPECT_NEAR(ecart_relevements(GetParam().b, GetParam().a), GetParam().ecart, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Cas, Ecart,
                         ::testing::Values(CasEcart{359.5, 0.3, 0.8}, CasEcart{10, 350, 20}, CasEcart{180, 0, 180},
                                           CasEcart{90, 91, 1}, CasEcart{-10, 10, 20}, CasEcart{720.5, 0, 0.5}),
                         [](const auto& i) { return "Cas" + std::to_string(i.index); });

// ---- steady-bearing check ----

constexpr double kSeconde = 1.0 / 86400.0;
// Times are day counts, and the offsets below are seconds multiplied by kSeconde, one second as a
// fraction of a day.
constexpr double kT0 = 46000.5;

struct CasControle {
  const char* nom;
  // The reference bearing and distance come first, then the latest ones, then the seconds from the
  // reference report to the latest report.
  double relevement_ref, relevement, distance_ref, distance, secondes;
  // Empty when no verdict is due yet. True means the bearing is steady and the distance is
  // closing; false means one of the two fails.
  std::optional<bool> verdict;
};
class Controle : public ::testing::TestWithParam<CasControle> {};

// Builds a report whose reference is at kT0 and whose latest values come secondes later. controler
// changes the report in place. After a verdict, the reference must have moved to the latest time,
// bearing and distance; without a verdict, it must still be at kT0.
TEST_P(Controle, VerdictAndReference) {
  const auto& c = GetParam();
  Releve r;
  r.relev_dth = shared::DateTime(kT0);
  r.relevement = c.relevement_ref;
  r.distance = c.distance_ref;
  r.dth = shared::DateTime(kT0 + c.secondes * kSeconde);
  r.dernier_relevement = c.relevement;
  r.derniere_distance = c.distance;
  const auto resultat = controler(r, ReglagesDetection{});
  EXPECT_EQ(resultat.verdict, c.verdict);
  if (c.verdict) {
    EXPECT_TRUE(resultat.reference_deplacee);
    EXPECT_EQ(r.relev_dth->days(), r.dth.days());
    EXPECT_EQ(r.relevement, c.relevement);
    EXPECT_EQ(r.distance, c.distance);
  } else {
    EXPECT_FALSE(resultat.reference_deplacee);
    EXPECT_EQ(r.relev_dth->days(), kT0);
  }
}

// With the default settings a 0.5° drift counts as steady and a 3° drift does not. 359.5 to 0.3 is
// 0.8° across north. Exactly 60 s gives no verdict while 61 s does, so the period must be strictly
// exceeded.
INSTANTIATE_TEST_SUITE_P(
    Cas, Controle,
    ::testing::Values(CasControle{"StableRapproche", 120.0, 120.5, 2.0, 1.9, 61, true},
                      CasControle{"StableEloigne", 120.0, 120.5, 2.0, 2.1, 61, false},
                      CasControle{"TourneRapproche", 120.0, 123.0, 2.0, 1.9, 61, false},
                      CasControle{"StableAuNord", 359.5, 0.3, 2.0, 1.9, 61, true},
                      CasControle{"PeriodeNonEcoulee", 120.0, 120.5, 2.0, 1.9, 30, std::nullopt},
                      CasControle{"PeriodeExacte", 120.0, 120.5, 2.0, 1.9, 60, std::nullopt}),
    [](const auto& i) { return std::string(i.param.nom); });

// A report with no reference time yields no verdict. It becomes the reference at once, taking its
// time, bearing and distance.
TEST(ControleInitial, FirstReportOnlySetsTheReference) {
  Releve r;
  r.dth = shared::DateTime(kT0);
  r.dernier_relevement = 42.0;
  r.derniere_distance = 3.5;
  const auto c = controler(r, ReglagesDetection{});
  EXPECT_FALSE(c.verdict.has_value());
  EXPECT_TRUE(c.reference_deplacee);
  ASSERT_TRUE(r.relev_dth);
  EXPECT_EQ(r.relev_dth->days(), kT0);
  EXPECT_EQ(r.relevement, 42.0);
  EXPECT_EQ(r.distance, 3.5);
}

// ---- view mapping ----

const t_position kNavire{47.5, -3.0};

// The boat is at the centre (150, 100) of a 300 × 200 view at scale 6. The height spans 6 nm, so
// there are 200/6 ≈ 33.3 px per mile. 9 nm east lands 300 px right, which shows that both axes use
// that factor.
TEST(Projection, EdgesAreHalfTheScaleFromTheBoat) {
  const double s = 6.0;
  const Projection p(kNavire, s, 300, 200, 0.0);
  const Point sud = p.ecran(decaler(kNavire, 180, s));
  EXPECT_NEAR(sud.x, 150, 0.5);
  EXPECT_NEAR(sud.y, 100 + 200, 1.0);  // one full height below the boat
  const Point haut = p.ecran(decaler(kNavire, 0, s / 2));
  EXPECT_NEAR(haut.y, 0, 1.0);
  const Point est = p.ecran(decaler(kNavire, 90, 300.0 / 200.0 * s));
  EXPECT_NEAR(est.x, 150 + 300, 1.5);
  EXPECT_NEAR(est.y, 100, 0.5);
  EXPECT_NEAR(p.pixels_par_mille(), 200 / s, 1e-12);
}

// 4 nm over 200 px is 50 px per mile, so 1 nm becomes a 50 px unit offset from the centre (100,
// 100). With course 90, bearing 180 lands to the right, because the view turns the course to the
// top.
TEST(Projection, CourseUpTurnsTheCourseToTheTop) {
  struct Cas {
    double cap, relevement, dx, dy;  // unit offset expected on screen
  };
  for (const Cas c : {Cas{90, 90, 0, -1}, Cas{90, 180, 1, 0}, Cas{270, 0, 1, 0}, Cas{45, 45, 0, -1}, Cas{0, 270, -1, 0}}) {
    const Projection p(kNavire, 4.0, 200, 200, c.cap);
    const Point q = p.ecran(decaler(kNavire, c.relevement, 1.0));
    EXPECT_NEAR((q.x - 100) / 50.0, c.dx, 0.01) << c.cap << " " << c.relevement;
    EXPECT_NEAR((q.y - 100) / 50.0, c.dy, 0.01) << c.cap << " " << c.relevement;
  }
}

// At scale 0.9 over 200 px, 40 nm is about 8900 px out. The shortened point must stay within
// kLimitePixels on both axes and keep its 30° compass angle. That angle is measured with atan2(dx,
// -dy) because screen y grows downward.
TEST(Projection, FarPointsAreShortenedAlongTheirLineFromTheBoat) {
  const Projection p(kNavire, 0.9, 302, 200, 0.0);
  // 40 nm at 30 degrees: far past the limit.
  const Point q = p.ecran(decaler(kNavire, 30, 40.0));
  const double dx = q.x - 151, dy = q.y - 100;
  EXPECT_LE(std::max(std::fabs(dx), std::fabs(dy)), kLimitePixels + 1e-9);
  EXPECT_NEAR(std::atan2(dx, -dy) * 180 / std::numbers::pi, 30.0, 0.3);
  // Halving the top-left coordinates instead would turn the line away.
  const Point n{151 + 20000, 100 - 30000};
  // raccourcir keeps the ratio of the two offsets from the centre. It leaves a point already close
  // to the centre unchanged.
  const Point r = raccourcir({151, 100}, n);
  EXPECT_NEAR((r.x - 151) / (r.y - 100), 20000.0 / -30000.0, 1e-12);
  const Point proche{160, 90};
  EXPECT_EQ(raccourcir({151, 100}, proche).x, proche.x);
}

// 0.02° of longitude at latitude 10 is about 1.18 nm, roughly 59 px at 50 px per mile. The point
// must therefore land right of the centre and inside the view.
TEST(Projection, AcrossTheDateLine) {
  const t_position ici{10.0, 179.99};
  const Projection p(ici, 4.0, 200, 200, 0.0);
  const Point q = p.ecran({10.0, -179.99});  // 1.2 nm east, over the line
  EXPECT_GT(q.x, 100);
  EXPECT_LT(q.x, 200);
}

// ---- closest approach ----

using support::geodsolve;

struct CasCpa {
  const char* nom;
  double vitesse_navire;
  // Own ship at kNavire heads north (course 0) at vitesse_navire. The target is placed by its
  // bearing and distance from the boat.
  double relevement, distance;  // target from the boat
  double route_cible, vitesse_cible;
  // A negative tcpa means the closest point is already past. Zero relative speed gives 0 minutes
  // and the present distance.
  double cpa, tcpa;             // expected: NM, minutes
  bool risque;
};
class Approche : public ::testing::TestWithParam<CasCpa> {};

// Risk uses a 0.5 nm CPA limit and a 12 min horizon. Croisement, at 0.177 nm in 11.25 min, is a
// risk; the same geometry doubled, at 22.5 min, is not.
TEST_P(Approche, ClosestPointTimeAndRisk) {
  const auto& c = GetParam();
  const Mobile navire{kNavire, c.vitesse_navire, 0.0};
  const Mobile cible{decaler(kNavire, c.relevement, c.distance), c.vitesse_cible, c.route_cible};
  const Cpa r = calculer_cpa(navire, cible);
  EXPECT_NEAR(r.distance, c.cpa, 0.005);
  EXPECT_NEAR(r.minutes, c.tcpa, 0.1);
  EXPECT_EQ(risque_cpa(r, 0.5, 12.0), c.risque);

  // The two points of closest approach, measured on the ellipsoid, are the
  // CPA apart, and no closer a minute either side.
  const double g = geodsolve(r.navire, r.cible).distance;
  // The tolerance grows with the CPA: half a percent of it plus 0.005 nm.
  EXPECT_NEAR(g, r.distance, 0.005 + 0.005 * r.distance);
  // Neighbouring minutes are checked only for an approach more than a minute ahead. A past or
  // immediate approach has no minimum on both sides to test.
  if (std::fabs(c.tcpa) > 1.0 && c.tcpa > 0) {
    for (double dt : {-1.0, 1.0}) {
      const double autour =
          geodsolve(position_apres(navire, r.minutes + dt), position_apres(cible, r.minutes + dt)).distance;
      EXPECT_GT(autour, g) << dt;
    }
  }
}

// Croisement traced: relative to own ship, the target moves 6 kn west and 6 kn south from 1 nm
// east and 1.25 nm north. It is nearest after 2.25/12 h = 11.25 min, at (−0.125, 0.125), which is
// 0.1768 nm.
INSTANTIATE_TEST_SUITE_P(
    Cas, Approche,
    ::testing::Values(
        // 2 nm ahead on the reciprocal course, 6 + 6 kn: meet in 10 minutes.
        CasCpa{"Rencontre", 6, 0, 2, 180, 6, 0.0, 10.0, true},
        // From 1 nm east, 1.25 nm north heading west at 6 kn: 0.177 nm at 11.25 min.
        CasCpa{"Croisement", 6, std::atan2(1.0, 1.25) * 180 / std::numbers::pi, std::hypot(1.0, 1.25), 270, 6,
               0.1768, 11.25, true},
        // The same crossing from twice as far: 0.354 nm, but not before 22.5 min.
        CasCpa{"CroisementLointain", 6, std::atan2(2.0, 2.5) * 180 / std::numbers::pi, std::hypot(2.0, 2.5), 270, 6,
               0.3536, 22.5, false},
        // A slower boat 1 nm ahead, 0.2 nm to starboard: passed in 20 minutes.
        CasCpa{"Rattrapage", 6, std::atan2(0.2, 1.0) * 180 / std::numbers::pi, std::hypot(0.2, 1.0), 0, 3, 0.2,
               20.0, false},
        // Astern and going away: the closest point is in the past.
        CasCpa{"Divergence", 6, 180, 2, 180, 6, 0.0, -10.0, false},
        // Same course and speed 1 nm abeam: the distance never changes.
        CasCpa{"MemeVitesse", 6, 90, 1, 0, 6, 1.0, 0.0, false},
        // Own ship stopped, a ship 1.5 nm north running south at 10 kn, 0.3 nm east.
        CasCpa{"NavireArrete", 0, std::atan2(0.3, 1.5) * 180 / std::numbers::pi, std::hypot(0.3, 1.5), 180, 10,
               0.3, 9.0, true}),
    [](const auto& i) { return std::string(i.param.nom); });

// The distance is shown with two decimals and a comma, and the minutes are rounded to the nearest
// whole: 7.2 gives 7, 12.6 gives 13.
TEST(EtiquetteCpa, FrenchDecimalsAndWholeMinutes) {
  Cpa c;
  c.distance = 0.3249;
  c.minutes = 7.2;
  EXPECT_EQ(etiquette_cpa(c), "CPA 0,32 nm TCPA 7 min");
  c.distance = 1.0;
  c.minutes = 12.6;
  EXPECT_EQ(etiquette_cpa(c), "CPA 1,00 nm TCPA 13 min");
}

// A speed of 102.3 kn and a course of 360° are the AIS "not available" values. A negative or NaN
// speed is refused too, while 359.9° is a real course.
TEST(MouvementConnu, UnavailableAisValues) {
  EXPECT_TRUE(mouvement_connu(6.0, 359.9));
  EXPECT_FALSE(mouvement_connu(102.3, 10.0));
  EXPECT_FALSE(mouvement_connu(6.0, 360.0));
  EXPECT_FALSE(mouvement_connu(NAN, 10.0));
  EXPECT_FALSE(mouvement_connu(-1.0, 10.0));
}

// Initial course and distance must agree with GeodSolve from 0.3 to 40 nm, within 0.5° and within
// 1 % plus 0.001 nm. A zero-length leg returns bearing 0.
TEST(Relevement, InitialCourseAgreesWithTheEllipsoidNearAndFar) {
  for (const auto& [rel, d] : {std::pair{45.0, 0.3}, {200.0, 0.9}, {359.0, 1.05}, {120.0, 5.0}, {300.0, 40.0}}) {
    const t_position wp = decaler(kNavire, rel, d);
    const auto g = geodsolve(kNavire, wp);
    EXPECT_LT(ecart_relevements(relevement_initial(kNavire, wp), g.azimut), 0.5) << rel << " " << d;
    EXPECT_NEAR(distance_milles(kNavire, wp), g.distance, 0.01 * d + 0.001);
  }
  EXPECT_EQ(relevement_initial(kNavire, kNavire), 0.0);
}

// ---- settings ----

TEST(Reglages, DefaultsStoredValuesAndValuesOutOfRange) {
  ::TempDir d;
  platform::Registry reg(d.path() / "registry.db");
  // An empty registry gives the defaults, and detection() turns the 60 s period into days.
  Reglages r = lire_reglages(reg);
  EXPECT_EQ(r.ecart_relevement, 1);
  EXPECT_EQ(r.ecart_dth, 60);
  EXPECT_DOUBLE_EQ(r.cpa_mini, 0.5);
  EXPECT_DOUBLE_EQ(r.tcpa_maxi, 12.0);
  EXPECT_DOUBLE_EQ(r.detection().ecart_dth, 60.0 / 86400.0);

  ecrire_detection(reg, 3, 120);
  // Text values are read with a comma as the decimal separator: "0,75" gives 0.75.
  reg.write_string(platform::kKeyCorvel, platform::kSectionAlvo, "cpa_mini", "0,75");
  reg.write_string(platform::kKeyCorvel, platform::kSectionAlvo, "tcpa_maxi", "20");
  r = lire_reglages(reg);
  EXPECT_EQ(r.ecart_relevement, 3);
  EXPECT_EQ(r.ecart_dth, 120);
  EXPECT_DOUBLE_EQ(r.cpa_mini, 0.75);
  EXPECT_DOUBLE_EQ(r.tcpa_maxi, 20.0);

  ecrire_detection(reg, 99, -5);  // bounded when stored
  r = lire_reglages(reg);
  // ecrire_detection clamps the values to 20 and 0 before writing them.
  EXPECT_EQ(r.ecart_relevement, 20);
  EXPECT_EQ(r.ecart_dth, 0);

  // A value written directly past the bound is not clamped on reading; it is replaced by the
  // default. Text that does not parse is also replaced by the default.
  reg.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "ecart_relevement", 500);
  reg.write_string(platform::kKeyCorvel, platform::kSectionAlvo, "cpa_mini", "beaucoup");
  r = lire_reglages(reg);
  EXPECT_EQ(r.ecart_relevement, 1);
  EXPECT_DOUBLE_EQ(r.cpa_mini, 0.5);
}

}  // namespace
}  // namespace corvel::approche::test
