// The intake's windows, offscreen: captions, the AIS list after decoding a
// recording, placement modes, the radar target window, the alarm window and
// its sound without an audio device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <fstream>
#include <set>
#include <string>

#include "alvo/targets/ais_cibles.hpp"
#include "alvo/alarms/alarmes.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/targets/ttm.hpp"
#include "alvo/targets/ui/details_ais.hpp"
#include "alvo/targets/ui/fenetre_ais.hpp"
#include "alvo/alarms/ui/fenetre_alarmes.hpp"
#include "alvo/targets/ui/fenetre_cible_radar.hpp"
#include "alvo/alarms/ui/son_alarme.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace in = corvel::alvo::intake;
namespace tg = corvel::alvo::targets;
namespace ui = corvel::alvo::targets::ui;
namespace fs = std::filesystem;
using corvel::shared::DateTime;

namespace {

// QApplication keeps references to argc and argv, so both live in static storage for the whole
// run.
int argc_ = 1;
char arg0_[] = "test_fenetres";
char* argv_[] = {arg0_, nullptr};

class Fenetres : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Only one QApplication is created for the process, and it is never deleted.
    if (!QApplication::instance()) new QApplication(argc_, argv_);
  }
  // Databases such as ais.db and log.db go under bd in the temporary folder, so the folder must
  // exist first.
  Fenetres() { fs::create_directories(dir.path() / "bd"); }

  // Feeds every AIS sentence of a recording to the AIS targets; returns the
  // vessel keys stored.
  std::set<std::string> decoder_enregistrement(const fs::path& f) {
    tg::CiblesAis cibles;
    // Context: the temporary folder, an own position of 47.5, -3.0 and the current time. The last
    // two fields are left empty.
    tg::ContexteAis c{dir.path(), {47.5, -3.0}, DateTime::now(), {}, nullptr};
    std::ifstream lecture(f);
    std::string ligne;
    while (std::getline(lecture, ligne)) {
      // CRs are stripped and only lines starting "!AIVD" are fed, with field position 5, as the
      // decoder's VDM rules use.
      if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
      if (ligne.rfind("!AIVD", 0) == 0) cibles.phrase(ligne, 5, c);
    }
    std::set<std::string> cles;
    auto t = corvel::platform::Table::open(dir.path() / "bd" / "ais.db");
    // The stored user_id values come from ais.db, so the set holds each vessel key once.
    for (t.first(); !t.eof(); t.next()) cles.insert(t.as_string("user_id"));
    return cles;
  }

  // Finds the column headed "user_id"; if none is found, the EXPECT fails the test. Every row's
  // key is then collected.
  std::set<std::string> cles_liste(const ui::TAIS& w) {
    std::set<std::string> cles;
    int col = -1;
    for (int c = 0; c < w.DBGrid1->columnCount(); ++c)
      if (w.DBGrid1->horizontalHeaderItem(c)->text() == "user_id") col = c;
    EXPECT_GE(col, 0);
    for (int r = 0; r < w.DBGrid1->rowCount(); ++r) cles.insert(w.DBGrid1->item(r, col)->text().toStdString());
    return cles;
  }

  TempDir dir;
};

const fs::path kReveuse = fs::path(CORVEL_SHARED_DATA) / "nmea" / "voyages" / "la.reveuse.01.nmea";

TEST_F(Fenetres, AisWindowStartsHiddenWithNoMessageCaptionAndNoDetails) {
  ui::TAIS w(dir.path());
  EXPECT_EQ(w.objectName(), "TAIS");
  EXPECT_EQ(w.windowTitle(), "Aucun message AIS");
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.Panel1->isHidden());
  EXPECT_TRUE(w.Panel2->isHidden());
  EXPECT_EQ(w.Timer1.interval(), 60000);
  EXPECT_EQ(w.Centrer->text(), "Centrer");
}

TEST_F(Fenetres, AisListHoldsEveryVesselOfTheRecordingOnceShown) {
  const auto cles = decoder_enregistrement(kReveuse);
  ASSERT_GT(cles.size(), 3u);
  ui::TAIS w(dir.path());
  // Refreshing a hidden window reads nothing, so the list stays empty.
  w.rafraichir();  // hidden: the list is not read
  EXPECT_EQ(w.DBGrid1->rowCount(), 0);
  // Ancre shows the window with the vessel key as its caption and lists every stored vessel.
  ASSERT_TRUE(w.montrer_navire(*cles.begin(), ui::PlacementAis::Ancre));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle().toStdString(), *cles.begin());
  EXPECT_EQ(cles_liste(w), cles);
  // A refresh with rows keeps a vessel's caption; closing puts the empty one back.
  w.rafraichir();
  EXPECT_EQ(w.windowTitle().toStdString(), *cles.begin());
  // Closing resets the caption. Showing and refreshing with rows present gives "Nouveaux messages
  // AIS".
  w.close();
  EXPECT_EQ(w.windowTitle(), "Aucun message AIS");
  w.show();
  w.rafraichir();
  EXPECT_EQ(w.windowTitle(), "Nouveaux messages AIS");
}

TEST_F(Fenetres, AisListEmptiedHidesTheDetailsAndGivesTheNoMessageCaption) {
  const auto cles = decoder_enregistrement(kReveuse);
  ASSERT_FALSE(cles.empty());
  ui::TAIS w(dir.path());
  ASSERT_TRUE(w.montrer_navire(*cles.begin(), ui::PlacementAis::Flottant));
  tg::CiblesAis cibles;
  // After the rows are removed, a refresh gives an empty list, the empty caption and hidden
  // panels.
  cibles.purger({dir.path(), {}, DateTime::now(), {}, nullptr}, 0.0);  // age 0 deletes every row
  w.rafraichir();
  EXPECT_EQ(w.DBGrid1->rowCount(), 0);
  EXPECT_EQ(w.windowTitle(), "Aucun message AIS");
  EXPECT_TRUE(w.Panel1->isHidden());
  EXPECT_TRUE(w.Panel2->isHidden());
}

TEST_F(Fenetres, UnknownVesselHidesTheDetailsAndDoesNotShowTheWindow) {
  ui::TAIS w(dir.path());
  // No ais.db exists in this folder, so no vessel can be found.
  EXPECT_FALSE(w.montrer_navire("MMSI 1", ui::PlacementAis::Flottant));
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.Panel1->isHidden());
}

TEST_F(Fenetres, PlacementModesGiveTheirGeometryAndNavigator) {
  tg::CiblesAis cibles;
  tg::ContexteAis c{dir.path(), {47.5, -3.0}, DateTime::now(), {}, nullptr};
  // Type 1, MMSI 227006760 (a gpsd sample).
  cibles.phrase("!AIVDM,1,1,,A,13HOI:0P0000VOHLCnHQKwvL05Ip,0*23", 5, c);
  const QSize ecran = QGuiApplication::primaryScreen()->size();
  struct Cas {
    ui::PlacementAis mode;
    QRect attendu;
    bool navigateur;
  };
  // Flottant uses a fixed rectangle with a close button and no navigator. Ancre sits 361 pixels
  // from the right edge at y 310, down to the main height: 700 - 310 = 390 high. On a
  // 1920-pixel-wide screen, x is 1559.
  const Cas cas[] = {
      {ui::PlacementAis::Flottant, QRect(100, 150, 303, 190), false},
      {ui::PlacementAis::Ancre, QRect(ecran.width() - 361, 310, 303, 700 - 310), true},
  };
  for (const auto& k : cas) {
    ui::TAIS w(dir.path());
    // The main window height is replaced with 700 so the Ancre height does not depend on a real
    // main window.
    w.hauteur_principale = [] { return 700; };
    ASSERT_TRUE(w.montrer_navire("MMSI 227006760", k.mode));
    EXPECT_EQ(w.geometry(), k.attendu) << static_cast<int>(k.mode);
    EXPECT_EQ(w.DBNavigator1->isVisible(), k.navigateur);
    EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowCloseButtonHint), k.mode == ui::PlacementAis::Flottant);
    // Mode 3 leaves the window where it is.
    w.hide();
    w.move(20, 30);
    // Inchange keeps the position the window already has.
    ASSERT_TRUE(w.montrer_navire("MMSI 227006760", ui::PlacementAis::Inchange));
    EXPECT_EQ(w.pos(), QPoint(20, 30));
  }
}

TEST_F(Fenetres, DetailsShowNotAvailableForTheNoValueCodes) {
  // Each case empties the table and writes one position-report row, and the details are read from
  // it.
  auto t = corvel::platform::Table::open_or_create(dir.path() / "bd" / "ais.db", in::schema_ais());
  struct Cas {
    double sog, cog, cap, lat, lon;
    const char *vitesse, *route, *cap_texte;
    bool position;
  };
  // Case 1: every value is one of the no-value codes, so all show "not available". Case 2: decimal
  // commas and units. Case 3: zeros print as 0, and latitude 80.5 with longitude 0 still gives no
  // position.
  const Cas cas[] = {
      {102.3, 360.0, 511.0, 91.0, 181.0, "not available", "not available", "not available", false},
      {12.5, 359.9, 270.0, 47.5, -3.25, "12,5 knots", "359,9 \u00b0", "270 \u00b0", true},
      {0.0, 0.0, 0.0, 80.5, 0.0, "0 knots", "0 \u00b0", "0 \u00b0", false},
  };
  for (const auto& k : cas) {
    t.empty();
    t.append();
    t.set_string("user_id", "MMSI 42");
    t.set_float("message_id", 1);
    t.set_float("sog", k.sog);
    t.set_float("cog", k.cog);
    t.set_float("true_heading", k.cap);
    t.set_float("latitude", k.lat);
    t.set_float("longitude", k.lon);
    t.post();
    const auto d = ui::details_ais(t);
    EXPECT_EQ(d.type, "position reports");
    EXPECT_EQ(d.vitesse, k.vitesse);
    EXPECT_EQ(d.route, k.route);
    EXPECT_EQ(d.cap, k.cap_texte);
    EXPECT_EQ(d.latitude == ui::kNonDisponible, !k.position);
    EXPECT_EQ(d.longitude == ui::kNonDisponible, !k.position);
    // When the position is not available, the centre latitude is 0.
    if (k.position) EXPECT_EQ(d.centre.latitude, k.lat);
    else EXPECT_EQ(d.centre.latitude, 0.0);
  }
}

TEST_F(Fenetres, CentrerGivesTheVesselPosition) {
  tg::CiblesAis cibles;
  cibles.phrase("!AIVDM,1,1,,A,13HOI:0P0000VOHLCnHQKwvL05Ip,0*23", 5,
                {dir.path(), {47.5, -3.0}, DateTime::now(), {}, nullptr});
  ui::TAIS w(dir.path());
  std::optional<corvel::shared::t_position> centre;
  // Clicking Centrer passes the stored latitude and longitude to the centrer callback unchanged.
  w.centrer = [&](const corvel::shared::t_position& p) { centre = p; };
  ASSERT_TRUE(w.montrer_navire("MMSI 227006760", ui::PlacementAis::Flottant));
  w.Centrer->click();
  ASSERT_TRUE(centre);
  auto t = corvel::platform::Table::open(dir.path() / "bd" / "ais.db");
  ASSERT_TRUE(t.locate("user_id", std::string("MMSI 227006760")));
  EXPECT_EQ(centre->latitude, t.as_float("latitude"));
  EXPECT_EQ(centre->longitude, t.as_float("longitude"));
}

TEST_F(Fenetres, RadarTargetWindowShowsTheTargetUnderItsNameCaption) {
  ui::Tcible_radar w(dir.path());
  EXPECT_EQ(w.windowTitle(), "Cible radar");
  EXPECT_EQ(w.Label_collision->text(), "Collision:");
  EXPECT_EQ(w.Label_minutes->text(), "Minutes");
  // Before any TTM is decoded, target ARPA07 is unknown and the window stays hidden.
  EXPECT_FALSE(w.montrer_cible("ARPA07"));
  EXPECT_FALSE(w.isVisible());
  tg::CiblesRadar radar;
  radar.phrase("$RATTM,07,2.5,045.0,T,12.0,270.0,T,0.8,6.5,N,TGT,T,,101530.25,A*,",
               {dir.path(), {47.5, -3.0}, 0.0, DateTime::now(), nullptr});
  ASSERT_TRUE(w.montrer_cible("ARPA07"));
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), "Cible radar: ARPA07");
  EXPECT_EQ(w.Nom->text(), "ARPA07");
  EXPECT_EQ(w.Informations->text(), "TGT");
  EXPECT_EQ(w.TimetoCPA->text(), "6,5");
  // The TTM fields map as follows: target 07 is named "ARPA07", "TGT" is the information, 6.5
  // becomes "6,5", and 101530.25 ends the time as 10:15:30.250.
  EXPECT_TRUE(w.DTH->text().endsWith("10:15:30.250")) << w.DTH->text().toStdString();
}

class FenetreAlarmes : public Fenetres {
 protected:
  // Points the alarm environment at the temporary folder with a Journal section. The GSM hook
  // records each kind and reports failure.
  FenetreAlarmes() {
    dir.write("sponsor.ini", "[Journal]\r\nnom=Korrigan\r\n");
    env.dossier = dir.path();
    env.sponsor_ini = dir.path() / "sponsor.ini";
    env.signaler_gsm = [this](int k) {
      gsm.push_back(k);
      return false;
    };
  }
  corvel::alvo::alarms::EnvironnementAlarmes env;
  std::vector<int> gsm;
};

TEST_F(FenetreAlarmes, AnAlarmIsRecordedShownOneSecondLaterAtTheLeftEdgeAndAsksForTheSound) {
  corvel::alvo::alarms::ui::Talarmes w(env, fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav");
  w.sonore = [] { return true; };
  EXPECT_EQ(w.windowTitle(), "Alarmes");
  EXPECT_EQ(w.Button1->text(), "Aucune alarme");
  EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  // Kind 6 is recorded, the button text changes, one sound is asked for and the GSM hook receives
  // 6. The window appears only later, so it is checked with a wait of up to 5 seconds.
  const auto a = w.activation(6);
  EXPECT_TRUE(a.enregistree);
  EXPECT_EQ(w.Button1->text(), "Profondeur < au seuil d'alarme MINIMUM");
  EXPECT_EQ(w.son.demandes(), 1);
  EXPECT_EQ(gsm, std::vector<int>{6});
  EXPECT_FALSE(w.isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.isVisible(); }, 5000));
  EXPECT_EQ(w.pos(), QPoint(0, 200));
  // Repeated while shown: not recorded again, but sounds again.
  EXPECT_FALSE(w.activation(6).enregistree);
  EXPECT_EQ(w.son.demandes(), 2);
  // The log holds one record even after the repeat.
  EXPECT_EQ(in::ouvrir_log(dir.path()).record_count(), 1);
  // Closing puts "Aucune alarme" back: the next one is recorded.
  w.close();
  EXPECT_EQ(w.Button1->text(), "Aucune alarme");
  EXPECT_TRUE(w.activation(6).enregistree);
}

TEST_F(FenetreAlarmes, LevelChangesAreRecordedWithoutSoundOrWindow) {
  corvel::alvo::alarms::ui::Talarmes w(env, fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav");
  w.sonore = [] { return true; };
  // A level change is recorded with no sound and no window timer.
  const auto a = w.activation(corvel::alvo::alarms::genre_boitier(2, 1));
  EXPECT_TRUE(a.enregistree);
  EXPECT_FALSE(a.jouer_son);
  EXPECT_FALSE(w.Timer1.isActive());
  EXPECT_EQ(w.son.demandes(), 0);
  EXPECT_EQ(w.Button1->text(), "Alarme niveau 2 active");
}

TEST_F(FenetreAlarmes, KindsOutsideOneToTwentyFiveDoNothing) {
  corvel::alvo::alarms::ui::Talarmes w(env, fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav");
  // Kinds 0, 26 and -1 lie outside 1 to 25: nothing is recorded and log.db is never created.
  for (int genre : {0, 26, -1}) {
    const auto a = w.activation(genre);
    EXPECT_FALSE(a.enregistree);
  }
  EXPECT_EQ(w.Button1->text(), "Aucune alarme");
  EXPECT_FALSE(fs::exists(dir.path() / "bd" / "log.db"));
}

TEST(SonAlarme, WithoutAnAudioDeviceOrFileTheSoundIsSilentAndNoError) {
  // This test is outside the fixture and may run first or alone, so it creates the application
  // itself.
  if (!QApplication::instance()) new QApplication(argc_, argv_);
  struct Cas {
    fs::path fichier;
    bool lisible;
  };
  const Cas cas[] = {{fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav", true},
                     {fs::path("/nonexistent/alarme.wav"), false}};
  for (const auto& k : cas) {
    corvel::alvo::alarms::ui::SonAlarme son(k.fichier);
    // Played only with both an output and a readable file; asked for anyway.
    EXPECT_EQ(son.jouer(), k.lisible && son.sortie_audio()) << k.fichier;
    EXPECT_EQ(son.demandes(), 1);
  }
}

TEST(SonAlarme, ShippedSoundIsAShortPcmWave) {
  // The canonical 44-byte WAV header. Bytes 0–3 read "RIFF", bytes 8–15 "WAVEfmt ", byte 20 holds
  // the format tag and byte 22 the channel count.
  std::ifstream f(fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav", std::ios::binary);
  std::string tete(44, '\0');
  ASSERT_TRUE(f.read(tete.data(), 44));
  EXPECT_EQ(tete.substr(0, 4), "RIFF");
  EXPECT_EQ(tete.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(tete[20], 1);  // PCM
  EXPECT_EQ(tete[22], 1);  // mono
  EXPECT_LT(fs::file_size(fs::path(CORVEL_DATA_DIR) / "sons" / "alarme.wav"), 16000u);
}

}  // namespace
