#include "shared/conversion.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvel::shared {
namespace {

TEST(DecimalVersDegMin, SplitsWithoutRoundingTheDegreesUp) {
  const t_deg_min a = decimal_vers_deg_min(47.5);
  EXPECT_EQ(a.degres, 47.0);
  EXPECT_DOUBLE_EQ(a.minutes, 30.0);
  EXPECT_EQ(a.hemisphere, 0);
  const t_deg_min b = decimal_vers_deg_min(-3.25);
  EXPECT_EQ(b.degres, 3.0);
  EXPECT_DOUBLE_EQ(b.minutes, 15.0);
  EXPECT_EQ(b.hemisphere, 1);
  const t_deg_min c = decimal_vers_deg_min(-0.5);  // south of the equator by less than a degree
  EXPECT_EQ(c.degres, 0.0);
  EXPECT_DOUBLE_EQ(c.minutes, 30.0);
  EXPECT_EQ(c.hemisphere, 1);
}

TEST(DegMinVersDecimal, RoundTripsAndAppliesTheHemisphere) {
  for (double x : {0.0, 47.5, -3.25, 179.999, -89.123456, 12.3456789}) {
    EXPECT_NEAR(deg_min_vers_decimal(decimal_vers_deg_min(x)), x, 1e-12) << x;
  }
  EXPECT_DOUBLE_EQ(deg_min_vers_decimal({10.0, 30.0, 1}), -10.5);
}

struct TextCase {
  double value;
  int kind;
  const char* affichage;
};

TEST(DegMinVersTexte, DisplayTextHasFixedWidthsDegreeSignAndPoint) {
  const TextCase cases[] = {
      {47.5, kLatitude, " 47\u00B030.0000' N"},
      {-3.25, kLongitude, "  3\u00B015.0000' W"},
      {-47.5, kLatitude, " 47\u00B030.0000' S"},
      {123.0, kLongitude, "123\u00B00.0000' E"},
      {0.0, kLatitude, "  0\u00B00.0000' N"},
      // Minutes round to 4 decimals and are never carried into the degrees.
      {0.9999999, kLatitude, "  0\u00B060.0000' N"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deg_min_vers_texte(decimal_vers_deg_min(c.value), c.kind).affichage, c.affichage)
        << c.value;
  }
}

TEST(DegMinVersTexte, PartsAreReturnedSeparately) {
  const TexteDegMin t = deg_min_vers_texte(decimal_vers_deg_min(-3.25), kLongitude);
  EXPECT_EQ(t.degres, "  3");
  EXPECT_EQ(t.minutes, "15.0000");
  EXPECT_EQ(t.hemisphere, "W");
}

TEST(PositionVersTextes, LatitudeUsesNorthSouthAndLongitudeEastWest) {
  const TextesPosition t = position_vers_textes(-12.5, 45.75);
  EXPECT_EQ(t.latitude, " 12\u00B030.0000' S");
  EXPECT_EQ(t.longitude, " 45\u00B045.0000' E");
}

struct SaisieCase {
  const char* deg;
  const char* min;
  const char* hem;
  int kind;
  bool ok;
};

TEST(SaisieVersDegMin, BoundsAndHemisphereLettersDecideSuccess) {
  const SaisieCase cases[] = {
      {"80", "0", "N", kLatitude, true},    {"81", "0", "N", kLatitude, false},
      {"-5", "0", "N", kLatitude, true},    {"10", "0", "x", kLatitude, false},
      {"10", "59,99", "s", kLatitude, true}, {"10", "60", "N", kLatitude, false},
      {"10", "abc", "N", kLatitude, false}, {"abc", "0", "N", kLatitude, false},
      {"10", "0", "", kLatitude, false},    {"10", "0", "E", kLatitude, false},
      {"180", "0", "W", kLongitude, true},  {"181", "0", "W", kLongitude, false},
      {"100", "0", "n", kLongitude, false}, {"100", "0", "east", kLongitude, true},
  };
  for (const auto& c : cases) {
    t_deg_min r;
    EXPECT_EQ(saisie_vers_deg_min(c.deg, c.min, c.hem, c.kind, r), c.ok)
        << c.deg << " " << c.min << " " << c.hem << " kind " << c.kind;
  }
}

TEST(SaisieVersDegMin, FailedPartsKeepTheirPreviousValue) {
  t_deg_min r{12.0, 34.0, 1};
  EXPECT_FALSE(saisie_vers_deg_min("81", "61", "x", kLatitude, r));
  EXPECT_EQ(r.degres, 12.0);
  EXPECT_EQ(r.minutes, 34.0);
  EXPECT_EQ(r.hemisphere, 1);
  EXPECT_TRUE(saisie_vers_deg_min("47", "30,5", "N", kLatitude, r));
  EXPECT_EQ(r.degres, 47.0);
  EXPECT_EQ(r.minutes, 30.5);
  EXPECT_EQ(r.hemisphere, 0);
}

TEST(SaisieVersDegMin, UnknownKindParsesNothingAndSucceeds) {
  t_deg_min r{1.0, 2.0, 0};
  EXPECT_TRUE(saisie_vers_deg_min("zz", "zz", "zz", 2, r));
  EXPECT_EQ(r.degres, 1.0);
  EXPECT_EQ(r.minutes, 2.0);
}

struct ReelCase {
  const char* text;
  double value;
  bool valide;
  bool message;
};

TEST(TexteVersReel, AcceptsEitherSeparatorAndReportsOnlyForeignCharacters) {
  const ReelCase cases[] = {
      {"12,5", 12.5, true, false}, {"12.5", 12.5, true, false}, {"-3", -3.0, true, false},
      {"12a", 0.0, false, true},   {"1,2,3", 0.0, false, false}, {"1.2.3", 0.0, false, false},
      {"", 0.0, false, true},      {"abc", 0.0, false, true},   {"1,5e1", 15.0, true, false},
      {"  7", 7.0, true, false},   {"1e999", 0.0, false, true},
  };
  for (const auto& c : cases) {
    const ResultatReel r = texte_vers_reel(c.text, "latitude");
    EXPECT_EQ(r.valeur, c.value) << c.text;
    EXPECT_EQ(r.valide, c.valide) << c.text;
    EXPECT_EQ(r.a_signaler(), c.message) << c.text;
  }
}

TEST(TexteVersReel, MessageNamesTheFieldWithConversionCaption) {
  const ResultatReel r = texte_vers_reel("12a", "Cap fond");
  EXPECT_EQ(r.message, "Cap fond invalide");
  EXPECT_EQ(r.legende, "Conversion");
  EXPECT_TRUE(texte_vers_reel("1,2,3", "Vitesse fond").legende.empty());
}

}  // namespace
}  // namespace corvel::shared
