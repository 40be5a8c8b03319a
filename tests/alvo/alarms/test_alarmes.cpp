// The alarm entry point and the event table.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "alvo/alarms/alarmes.hpp"
#include "alvo/intake/schemas.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace al = corvel::alvo::alarms;
using corvel::shared::DateTime;

namespace {

// Fixture: sponsor.ini, with CRLF line ends, names the boat Korrigan; the clock is a constant
// instant; the GSM hooks record each kind signalled and count real-alarm calls, and gsm_present is
// what the signal hook returns.
class AlarmTest : public ::testing::Test {
 protected:
  AlarmTest() {
    dir.write("sponsor.ini", "[Journal]\r\nnom=Korrigan\r\n");
    al::EnvironnementAlarmes env;
    env.dossier = dir.path();
    env.sponsor_ini = dir.path() / "sponsor.ini";
    env.maintenant = [] { return DateTime::from_civil(2024, 6, 1, 12, 0, 0); };
    env.signaler_gsm = [this](int k) {
      gsm.push_back(k);
      return gsm_present;
    };
    env.alarme_reelle_gsm = [this] { ++gsm_real; };
    alarms = std::make_unique<al::Alarmes>(env);
  }
  // Reopens the log table on each call, so the count reflects what is on disk.
  int rows() { return in::ouvrir_log(dir.path()).record_count(); }

  TempDir dir;
  std::vector<int> gsm;
  bool gsm_present = true;
  int gsm_real = 0;
  std::unique_ptr<al::Alarmes> alarms;
};

// Kind 6 raised twice without fermer: the first call records a row, the second does not, yet both
// sound. The GSM link is told once and the real alarm fires once; after fermer, kind 6 records
// again.
TEST_F(AlarmTest, RepeatedAlarmIsRecordedOnceButSoundsEachTime) {
  auto a = alarms->activation(6, true, false, false);
  EXPECT_TRUE(a.enregistree);
  EXPECT_TRUE(a.jouer_son);
  a = alarms->activation(6, true, false, true);
  EXPECT_FALSE(a.enregistree);
  EXPECT_TRUE(a.jouer_son);
  EXPECT_TRUE(a.montrer_fenetre);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(alarms->texte_bouton(), "Profondeur < au seuil d'alarme MINIMUM");
  EXPECT_EQ(gsm, std::vector<int>{6});
  EXPECT_EQ(gsm_real, 1);
  alarms->fermer();
  EXPECT_EQ(alarms->texte_bouton(), "Aucune alarme");
  EXPECT_TRUE(alarms->activation(6, true, false, false).enregistree);
}

// The recording hook throws TableError: the alarm still sounds and shows, enregistree is false and
// erreur carries the table's message. Recording is tried exactly once.
TEST_F(AlarmTest, ALogThatCannotBeWrittenNeitherSilencesNorHidesTheAlarm) {
  al::EnvironnementAlarmes env;
  env.dossier = dir.path();
  env.sponsor_ini = dir.path() / "sponsor.ini";
  int essais = 0;
  env.enregistrer = [&](int, const std::string&, DateTime) {
    ++essais;
    throw corvel::platform::TableError("Table log.db : table verrouillée par un autre programme");
  };
  env.signaler_gsm = [this](int k) {
    gsm.push_back(k);
    return true;
  };
  al::Alarmes alarmes(env);
  const auto a = alarmes.activation(6, true, false, false);
  EXPECT_TRUE(a.jouer_son);
  EXPECT_TRUE(a.montrer_fenetre);
  EXPECT_FALSE(a.enregistree);
  EXPECT_NE(a.erreur.find("verrouillée"), std::string::npos);
  EXPECT_EQ(essais, 1);
  EXPECT_EQ(gsm, std::vector<int>{6});  // the GSM link is told all the same
  EXPECT_EQ(alarmes.texte_bouton(), "Profondeur < au seuil d'alarme MINIMUM");
}

// After fermer, a reminder of kind 7 sounds and shows but adds no row; gsm still holds only the
// activation's signal, so the reminder does not tell the GSM link.
TEST_F(AlarmTest, AReminderSoundsAndShowsButWritesNothing) {
  alarms->activation(7, true, false, false);
  ASSERT_EQ(rows(), 1);
  alarms->fermer();
  const auto a = alarms->rappel(7, true, false);
  EXPECT_TRUE(a.jouer_son);
  EXPECT_TRUE(a.montrer_fenetre);
  EXPECT_EQ(rows(), 1);
  EXPECT_EQ(gsm, std::vector<int>{7});
  EXPECT_EQ(alarms->texte_bouton(), "Eloignement WP");
  // Level changes of the I/O box are not alarms: nothing to remind.
  EXPECT_FALSE(alarms->rappel(19, true, false).jouer_son);
}

// The third argument (settings window shown) or a false second argument (box unticked) each
// suppress the sound.
TEST_F(AlarmTest, NoSoundWhileTheSettingsWindowIsShownOrTheBoxUnticked) {
  EXPECT_FALSE(alarms->activation(4, true, true, false).jouer_son);
  EXPECT_FALSE(alarms->activation(8, false, false, false).jouer_son);
}

// The prior rows are kind 18 (level 1 on) for Korrigan and kind 20 for another boat.
// genre_boitier(2, 1) gives the level-2 kind, stored as Type 19; the new row carries AL1 from
// Korrigan's row, sets AL2, and leaves AL3 false despite the other boat's row.
TEST_F(AlarmTest, LevelOnRecordsItsStateCarriesTheOthersAndMakesNoSound) {
  al::enregistrer_alarme(dir.path(), 18, "Korrigan", DateTime::from_civil(2024, 1, 1));  // level 1 on
  al::enregistrer_alarme(dir.path(), 20, "Autre", DateTime::from_civil(2024, 1, 1));     // another boat
  const auto a = alarms->activation(al::genre_boitier(2, 1), true, false, false);
  EXPECT_TRUE(a.enregistree);
  EXPECT_FALSE(a.jouer_son);
  EXPECT_FALSE(a.montrer_fenetre);
  auto t = in::ouvrir_log(dir.path());
  t.last();
  EXPECT_EQ(t.as_string("Nature"), "Alarme niveau 2 active");
  EXPECT_EQ(t.as_string("Identification"), "Korrigan");
  EXPECT_TRUE(t.as_boolean("AL1"));
  EXPECT_TRUE(t.as_boolean("AL2"));
  EXPECT_FALSE(t.as_boolean("AL3"));
  EXPECT_EQ(t.as_float("Type"), 19);
}

// With 2000 filler rows, each append leaves 2001 rows, so the table is cut to 2000 before every
// new row.
TEST_F(AlarmTest, LogIsTrimmedToTwoThousandBeforeEachAppend) {
  {
    auto t = in::ouvrir_log(dir.path());
    for (int i = 0; i < 2000; ++i) {
      t.append();
      t.set_string("Identification", "X");
      t.post();
    }
  }
  al::enregistrer_alarme(dir.path(), 3, "Korrigan", DateTime::from_civil(2024, 1, 1));
  EXPECT_EQ(rows(), 2001);
  al::enregistrer_alarme(dir.path(), 7, "Korrigan", DateTime::from_civil(2024, 1, 1));
  EXPECT_EQ(rows(), 2001);
}

// A missing file gives "Sans nom"; the fixture's file gives its nom value.
TEST_F(AlarmTest, MissingSponsorIniGivesSansNom) {
  EXPECT_EQ(al::nom_bateau(dir.path() / "absent.ini"), "Sans nom");
  EXPECT_EQ(al::nom_bateau(dir.path() / "sponsor.ini"), "Korrigan");
}

// genre_boitier(1, 1) is 18 and (4, 0) is 25; box 5 gives 0. texte_alarme(17) has text, while 26
// gives an empty string.
TEST(AlarmKinds, BoxMessageMapsToLevelKinds) {
  EXPECT_EQ(al::genre_boitier(1, 1), 18);
  EXPECT_EQ(al::genre_boitier(4, 0), 25);
  EXPECT_EQ(al::genre_boitier(5, 1), 0);
  EXPECT_EQ(al::texte_alarme(17), "HOMME A LA MER");
  EXPECT_EQ(al::texte_alarme(26), "");
}

}  // namespace
