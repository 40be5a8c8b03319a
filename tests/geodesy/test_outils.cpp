// Angle texts, number texts and the definitions-text readers.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {
namespace {

struct LectureAngle {
  const char* texte;
  double degres;
};

class TexteVersAngleLit : public ::testing::TestWithParam<LectureAngle> {};

TEST_P(TexteVersAngleLit, EachUnitFormReadsToTheRightRadians) {
  EXPECT_NEAR(TexteVersAngle(GetParam().texte), GetParam().degres * kDegVersRad, 1e-15) << GetParam().texte;
}

INSTANTIATE_TEST_SUITE_P(
    Formes, TexteVersAngleLit,
    ::testing::Values(LectureAngle{"2°20'14,025''", 2 + 20 / 60.0 + 14.025 / 3600},
                      LectureAngle{"-2°20'14,025''", -(2 + 20 / 60.0 + 14.025 / 3600)},
                      LectureAngle{"12°30'", 12.5}, LectureAngle{"12°30,5'", 12 + 30.5 / 60},
                      LectureAngle{"45°", 45}, LectureAngle{"45,5°", 45.5}, LectureAngle{"-3°", -3},
                      LectureAngle{"50g", 45}, LectureAngle{"-100g", -90}, LectureAngle{"0", 0},
                      LectureAngle{"12\xB0" "30'", 12.5},  // Windows-1252 degree sign
                      LectureAngle{"0°00'00,5''", 0.5 / 3600}));

struct ErreurAngle {
  const char* texte;
  const char* message;  // empty: the number reader's own error
};

class TexteVersAngleRefuse : public ::testing::TestWithParam<ErreurAngle> {};

TEST_P(TexteVersAngleRefuse, BadTextRaisesItsExactMessageInsteadOfAPartialValue) {
  try {
    TexteVersAngle(GetParam().texte);
    FAIL() << "no error for " << GetParam().texte;
  } catch (const EGeodesie& e) {
    if (*GetParam().message) {
      EXPECT_STREQ(e.what(), GetParam().message);
    } else {
      EXPECT_NE(std::string(e.what()).find("n'est pas une valeur"), std::string::npos) << e.what();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Erreurs, TexteVersAngleRefuse,
    ::testing::Values(
        ErreurAngle{"", "Erreur de conversion d'angle, texte vide"},
        ErreurAngle{"10", "Erreur de conversion d'angle, unité inconnue"},
        ErreurAngle{"00", "Erreur de conversion d'angle, unité inconnue"},
        ErreurAngle{"12x", "Erreur de conversion d'angle, unité inconnue"},
        ErreurAngle{"12 ", "Erreur de conversion d'angle, unité inconnue"},
        ErreurAngle{"30'", "Erreur de conversion d'angle, l'unité des degrés ° n'a pas été trouvée"},
        ErreurAngle{"12°30'15", "Erreur de conversion d'angle, unité inconnue"},
        ErreurAngle{"12°30'15,5'", "Erreur de conversion d'angle, l'unité des secondes '' n'a pas été trouvée"},
        ErreurAngle{"12°30'15.5''", ""}, ErreurAngle{"12,5°30'", ""}, ErreurAngle{"1a°", ""},
        ErreurAngle{"45.5°", ""}, ErreurAngle{"°", ""}));

struct Impression {
  int format;
  double degres;
  const char* texte;
};

class AngleVersTexteImprime : public ::testing::TestWithParam<Impression> {};

TEST_P(AngleVersTexteImprime, EachFormPrintsTheExpectedShape) {
  std::string t;
  AngleVersTexte(GetParam().format, GetParam().degres * kDegVersRad, t);
  EXPECT_EQ(t, GetParam().texte);
}

INSTANTIATE_TEST_SUITE_P(
    Formes, AngleVersTexteImprime,
    ::testing::Values(Impression{1, 2.3372291666, "2°20'14.025''"}, Impression{1, 12.5, "12°30'"},
                      Impression{1, 12, "12°"}, Impression{1, -0.5, "-0°30'"},
                      Impression{1, 12 + 30 / 60.0 + 15 / 3600.0, "12°30'15''"},
                      // seconds rounding up to 60 carry into minutes and degrees
                      Impression{1, 12 + 59 / 60.0 + 59.9996 / 3600, "13°"}, Impression{3, 12.5, "12°30'"},
                      Impression{3, 12.51, "12°30.600'"}, Impression{3, -12, "-12°"},
                      Impression{0, 2.33722917, "2,3372292"}, Impression{0, 45, "45"},
                      Impression{0, -0.000123456789, "-0,00012345679"}, Impression{2, 45, "50g"},
                      Impression{2, 12.3456789, "13,717421g"}));

TEST(AngleVersTexte, UnknownFormatLeavesTheTextUntouched) {
  std::string t = "inchangé";
  AngleVersTexte(7, 1.0, t);
  EXPECT_EQ(t, "inchangé");
  AngleVersTexte(-1, 1.0, t);
  EXPECT_EQ(t, "inchangé");
}

TEST(AngleVersTexte, DmsTextReadsBackToTheSameAngle) {
  for (double d : {-179.999, -45.123456, 0.0001, 2.3372291666, 89.99999}) {
    const std::string t = AngleVersTexte(kDegresMinutesSecondes, d * kDegVersRad);
    // The printer writes a point in the seconds; the reader wants the comma.
    std::string lu = t;
    for (auto& c : lu) {
      if (c == '.') c = ',';
    }
    EXPECT_NEAR(TexteVersAngle(lu) * kRadVersDeg, d, 0.0005 / 3600) << t;
  }
}

TEST(LireNombre, CommaIsTheOnlyDecimalSeparator) {
  EXPECT_DOUBLE_EQ(LireNombre("0,08181919106"), 0.08181919106);
  EXPECT_DOUBLE_EQ(LireNombre("-168"), -168);
  EXPECT_DOUBLE_EQ(LireNombre("+1,5E3"), 1500);
  for (const char* t : {"1.5", "", "abc", "1,5x", " 1", "inf", "nan", "1,2,3"}) {
    EXPECT_THROW(LireNombre(t), EGeodesie) << t;
  }
  EXPECT_DOUBLE_EQ(LireNombreSouple("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(LireNombreSouple("1,5"), 1.5);
}

TEST(Decouper, QuotedTokensKeepTheirBlanks) {
  std::vector<std::string> l = {"ancien"};
  Decouper("\"GRS 80\" \"GRS 80\"\t6378137   0,08181919106", l);
  EXPECT_EQ(l, (std::vector<std::string>{"GRS 80", "GRS 80", "6378137", "0,08181919106"}));
  Decouper("", l);
  EXPECT_TRUE(l.empty());
}

TEST(Decouper, UnclosedQuoteGivesAnEmptyTokenThenTheRestCutAtBlanks) {
  std::vector<std::string> l;
  Decouper("\"abc def ghi", l);
  EXPECT_EQ(l, (std::vector<std::string>{"", "abc", "def", "ghi"}));
}

TEST(LireCleEtLigne, KeysAndLinesAreCutAtEqualSignsAndLineEnds) {
  std::istringstream in("Datum \t=reste de ligne\r\n\r\n\nEllipsoide=x\nsans egal\nFin=");
  EXPECT_EQ(LireCle(in), "Datum");
  EXPECT_EQ(LireLigne(in), "reste de ligne");  // empty lines skipped
  EXPECT_EQ(LireCle(in), "Ellipsoide");
  EXPECT_EQ(LireLigne(in), "x");
  // A line without "=" yields its text as key and costs nothing of the next line.
  EXPECT_EQ(LireCle(in), "sans egal");
  EXPECT_EQ(LireLigne(in), "");
  EXPECT_EQ(LireCle(in), "Fin");
  EXPECT_EQ(LireLigne(in), "");
  EXPECT_EQ(in.peek(), std::char_traits<char>::eof());
}

TEST(Cp1252, DegreeSignAndAccentsSurviveTheRoundTrip) {
  const std::string cp = "S\xE9" "cant 2\xB0" "20' \x80";
  const std::string u = Cp1252VersUtf8(cp);
  EXPECT_EQ(u, "Sécant 2°20' €");
  EXPECT_EQ(Utf8VersCp1252(u), cp);
}

// The engine reads its definitions with the suite's converter: the five bytes
// Windows leaves unassigned survive the load, and text that is not UTF-8 does
// not slip through as raw bytes (angle texts take the lone degree byte on
// their own, see above).
TEST(Cp1252, TheEngineConvertsAsTheRestOfTheSuite) {
  struct Cas {
    std::string entree;
    std::string sortie;
  };
  const Cas vers_utf8[] = {
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
      {"\x92\x9C\xB0", "\u2019\u0153\u00B0"},
  };
  for (const auto& c : vers_utf8) {
    EXPECT_EQ(Cp1252VersUtf8(c.entree), c.sortie) << c.entree;
    EXPECT_EQ(Utf8VersCp1252(c.sortie), c.entree) << c.entree;
  }
  const Cas vers_cp1252[] = {
      {"2\xB0" "20'", "2?20'"},  // a lone Windows-1252 degree sign is not UTF-8
      {"\xC3" "A", "?A"},        // truncated sequence, the next character kept
      {"\xC0\xAF", "??"},        // overlong form
      {"\u4E2D", "?"},           // no Windows-1252 byte
  };
  for (const auto& c : vers_cp1252) EXPECT_EQ(Utf8VersCp1252(c.entree), c.sortie) << c.entree;
}

}  // namespace
}  // namespace corvel::geodesy
