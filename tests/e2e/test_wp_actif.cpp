// The active waypoint: activation starts the leg at the ship, release clears
// it, bad input changes nothing.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "alvo/navdata/wp_actif.hpp"

namespace corvel::alvo::navdata {
namespace {

TEST(WpActif, ActivationStartsTheLegAtTheShipAndReleaseClearsIt) {
  t_wp wp;
  EXPECT_FALSE(wp.actif());
  wp.activer("Basse Melite", {47.65, -3.42}, {47.70, -3.36});
  EXPECT_TRUE(wp.actif());
  EXPECT_EQ(wp.nom_actif(), "Basse Melite");
  EXPECT_EQ(wp.position().latitude, 47.65);
  EXPECT_EQ(wp.position().longitude, -3.42);
  EXPECT_EQ(wp.depart().latitude, 47.70);
  EXPECT_EQ(wp.depart().longitude, -3.36);
  wp.liberer();
  EXPECT_FALSE(wp.actif());
  EXPECT_EQ(wp.nom_actif(), "");
  EXPECT_EQ(wp.depart().latitude, 0.0);
  EXPECT_EQ(wp.position().longitude, 0.0);
}

TEST(WpActif, ANewActivationReplacesTheWaypointAndRestartsTheLegWhereTheShipIsNow) {
  t_wp wp;
  wp.activer("A", {47.0, -3.0}, {47.5, -3.5});
  wp.activer("B", {46.0, -2.0}, {47.6, -3.4});
  EXPECT_EQ(wp.nom_actif(), "B");
  EXPECT_EQ(wp.position().latitude, 46.0);
  EXPECT_EQ(wp.depart().latitude, 47.6);
}

TEST(WpActif, BadNameOrPositionIsRefusedAndTheActiveWaypointStays) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Cas {
    const char* nom;
    shared::t_position wp, navire;
  };
  const Cas cas[] = {
      {"", {47, -3}, {47, -3}},
      {"ABCDEFGHIJKLMNOPQRSTU", {47, -3}, {47, -3}},  // 21 characters
      {"X", {91, -3}, {47, -3}},
      {"X", {47, -181}, {47, -3}},
      {"X", {nan, -3}, {47, -3}},
      {"X", {47, -3}, {47, nan}},
  };
  t_wp wp;
  wp.activer("Garde", {47.1, -3.1}, {47.2, -3.2});
  for (const auto& c : cas) {
    EXPECT_THROW(wp.activer(c.nom, c.wp, c.navire), std::invalid_argument) << c.nom;
    EXPECT_EQ(wp.nom_actif(), "Garde");
    EXPECT_EQ(wp.position().latitude, 47.1);
    EXPECT_EQ(wp.depart().latitude, 47.2);
  }
}

TEST(WpActif, TwentyCharactersWithAccentsAreAcceptedThoughLongerInBytes) {
  t_wp wp;
  const std::string nom = "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ";  // 20 characters, 40 bytes
  EXPECT_NO_THROW(wp.activer(nom, {47, -3}, {47, -3}));
  EXPECT_EQ(wp.nom_actif(), nom);
}

}  // namespace
}  // namespace corvel::alvo::navdata
