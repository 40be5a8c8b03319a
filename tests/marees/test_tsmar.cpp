// The astronomical arguments, the constituent rows built from a port's
// constants and the height at an hour.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

#include "marees/tsmar.hpp"

namespace corvel::marees {
namespace {

// Days since 1 January 1980 by the civil calendar, independently of the
// month arithmetic under test.
double jours_depuis_1980(int y, unsigned m, unsigned d) {
  using namespace std::chrono;
  const auto a = sys_days{year{y} / month{m} / day{d}};
  const auto b = sys_days{year{1980} / January / 1};
  return static_cast<double>((a - b).count());
}

struct CasJour {
  int y, m, d;
  double t;
};

TEST(Arguments, DayCountFollowsTheCalendarAcrossJanuaryAndFebruary) {
  const CasJour cas[] = {{1980, 1, 1, 0},  {1980, 1, 31, 0}, {1980, 2, 1, 0},  {1980, 2, 29, 0},
                         {1980, 3, 1, 0},  {1981, 1, 1, 0},  {1999, 12, 31, 0}, {2000, 2, 29, 12},
                         {2015, 3, 21, 6}, {2024, 1, 15, 23}, {2024, 3, 10, -1}, {1995, 7, 12, 25}};
  for (const auto& c : cas) {
    const auto g = arguments(c.y, c.m, c.d, c.t, 0);
    EXPECT_NEAR(g.D, jours_depuis_1980(c.y, c.m, c.d) + c.t / 24, 1e-9) << c.y << "-" << c.m << "-" << c.d;
  }
}

TEST(Arguments, EpochGivesTheConstantsAndA23ShiftsTheDay) {
  const auto g = arguments(1980, 1, 1, 0, 0);
  EXPECT_EQ(g.D, 0);
  EXPECT_DOUBLE_EQ(g.s, 78.16);
  EXPECT_DOUBLE_EQ(g.h, 279.82);
  EXPECT_DOUBLE_EQ(g.p, 349.5);
  EXPECT_DOUBLE_EQ(g.N, 208.1);
  const auto d = arguments(1980, 1, 1, 0, 2.5);
  EXPECT_DOUBLE_EQ(d.D, 2.5);
  EXPECT_DOUBLE_EQ(d.s, 13.17639673 * 2.5 + 78.16);
}

tsmar port_vide() {
  tsmar m;
  m.nom_port = "ESSAI";
  m.annee = 2015;
  m.mois = 3;
  m.jour = 21;
  return m;
}

TEST(OndesDuPort, MinorRowsFollowTheirMainConstituent) {
  auto m = port_vide();
  m.a[3] = 370;    // A4 K1
  m.a[13] = 40;    // A14
  m.a[6] = 1020;   // A7 S2
  m.a[16] = 300;   // A17
  m.a[5] = 2700;   // A6 M2
  m.a[15] = 110;   // A16
  const auto o = ondes_du_port(m);
  struct Cas {
    int ligne;  // 1-based, as the table prints it
    double amplitude, phase;
  };
  const Cas cas[] = {{2, 370, 40},   {5, -370.0 / 3, 40}, {7, 370.0 * 5 / 37, 40}, {8, 2700, 110},
                     {10, 1020, 300}, {14, -2700.0 / 35, 110}, {15, 1020.0 * 10 / 37, 300},
                     {16, 60, 17},   {17, -100, 110},     {18, 85, 300},           {1, 0, 0}};
  for (const auto& c : cas) {
    EXPECT_DOUBLE_EQ(o[c.ligne - 1].amplitude, c.amplitude) << "row " << c.ligne;
    EXPECT_DOUBLE_EQ(o[c.ligne - 1].phase, c.phase) << "row " << c.ligne;
  }
  EXPECT_STREQ(table_composantes()[4].nom, "P1");
  EXPECT_EQ(table_composantes()[4].ch, -1);
}

TEST(Hauteur, MeanLevelRoundedToTheCentimetreHalfToEven) {
  struct Cas {
    double a21, a24, attendu;
  };
  const Cas cas[] = {{1234, 0, 1.23}, {1236, 0, 1.24}, {1245, 0, 1.24}, {1255, 0, 1.26}, {1234, 0.5, 1.73},
                     {-15, 0, -0.02}};
  for (const auto& c : cas) {
    auto m = port_vide();
    m.a[20] = c.a21;
    m.a[23] = c.a24;
    const Predicteur p(m);
    for (double x : {0.0, 7.25, 24.0}) EXPECT_NEAR(p.hauteur(x), c.attendu, 1e-12) << c.a21 << " at " << x;
  }
}

TEST(Hauteur, M2AloneFollowsItsArgumentInUniversalTime) {
  auto m = port_vide();
  m.a[5] = 2000;   // M2
  m.a[15] = 100;   // its phase
  m.decalage_ut = 1;
  const Predicteur p(m);
  // The rows that follow M2 carry -1/35 and -1/27 of it.
  for (double x : {0.0, 3.5, 13.0, 24.0}) {
    const double t = x - 1;
    const auto g = arguments(2015, 3, 21, t, 0);
    const double v = (30 * t - 2 * g.s + 2 * g.h - 100) * std::numbers::pi / 180;
    const double v_l2 = (30 * t - g.s + 2 * g.h - g.p - 100) * std::numbers::pi / 180;
    const double v_n = (30 * t - 2 * g.s + 2 * g.h - g.N - 100) * std::numbers::pi / 180;
    const double attendu = 2000 * std::cos(v) - 2000.0 / 35 * std::cos(v_l2) - 2000.0 / 27 * std::cos(v_n);
    EXPECT_NEAR(p.somme(x), attendu, 1e-6) << x;
  }
  // A22 shifts the constants' time origin by whole hours.
  auto base = m;
  base.decalage_ut = 0;
  auto decale = base;
  decale.a[21] = 1;
  EXPECT_NEAR(Predicteur(decale).somme(5), Predicteur(base).somme(6), 1e-6);
  EXPECT_GT(std::abs(Predicteur(base).somme(5) - Predicteur(base).somme(6)), 1);
}

}  // namespace
}  // namespace corvel::marees
