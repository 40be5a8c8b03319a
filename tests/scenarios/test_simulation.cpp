// The simulation as the skipper trains with it: switched on from the ship
// information window, the boat moves each cycle by dead reckoning of its
// ground vector, the history gets simulated instrument values, the manual
// wind panel turns the wind; the alarm-box window records its report and
// tells the window named by the sponsor; switched off, the reading is back.
#include <QApplication>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>

#include "alvo/navire_vent/module_navire_vent.hpp"
#include "alvo/ownship/navire.hpp"
#include "alvo/session/reglages.hpp"
#include "attente.hpp"
#include "platform/ini_file.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "shared/contrats/vtrack.hpp"
#include "shared/navigation.hpp"

namespace corvel::scenarios {
namespace {

using alvo::navire_vent::ModuleNavireVent;
namespace nv = alvo::navire_vent;

class Tx25Simulation : public Scenario {
 protected:
  ModuleNavireVent& module() { return s().navire_vent(); }
  // Surface route and current set on the window, then "Simulation active".
  void simuler(int cap, int vitesse_dixiemes, int courant_cap, int courant_dixiemes) {
    // Speed bars take tenths, so vitesse_dixiemes 60 shows as "  6.0" in Edit5 of the first test,
    // and 10 is a current of 1.0.
    module().montrer();
    auto& f = module().fenetre();
    f.barre(nv::kSurfaceCap)->setValue(cap);
    f.barre(nv::kSurfaceVitesse)->setValue(vitesse_dixiemes);
    f.barre(nv::kCourantCap)->setValue(courant_cap);
    f.barre(nv::kCourantVitesse)->setValue(courant_dixiemes);
    // The box toggles: a second click switches the simulation off, which is how the switch-off
    // test ends it.
    f.simulationbox->click();
  }
};

TEST_F(Tx25Simulation, TheBoatMovesByDeadReckoningAndTheHistoryGetsSimulatedValues) {
  const shared::t_position p{47.5, -3.0};
  position_depart(p);
  ouvrir();
  // The last reading put the boat far away; simulated cycles must not apply it again.
  cycle(rmc({46.0, -5.0}, 4.0));
  // Surface 45° at 6.0 and current 90° at 1.0. Summed as vectors, that gives about 6.7 at about
  // 51°, which is why the ground vector checked below lies between 45 and 90 and is longer than 6.
  simuler(45, 60, 90, 10);
  auto& f = module().fenetre();
  auto& t = s().fenetre();
  EXPECT_TRUE(s().simulation_active());
  EXPECT_FALSE(f.isVisible()) << "the window closes itself";
  EXPECT_TRUE(module().panneau_simulation().isVisible());
  EXPECT_TRUE(module().panneau_vent().isVisible());
  EXPECT_FALSE(t.GPS1->isVisible());
  EXPECT_FALSE(t.GPS1->isChecked());
  EXPECT_FALSE(t.Label_gps->isVisible());
  // Starting the simulation swaps the GPS reading timer to the simulation interval. The switch-off
  // test checks that it goes back to the normal one.
  EXPECT_EQ(s().boucle().timer_lecture_gps.interval(), ModuleNavireVent::kIntervalleSimulation);
  // The wind speed bar holds tenths as well: 145 is the 14.5 found in every history row checked at
  // the end.
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 145);
  // The ground vector is the water track plus the current, shown on its bars.
  const auto fond = s().navire().fond;
  EXPECT_GT(fond.longueur, 6.0);
  EXPECT_GT(fond.direction, 45.0);
  EXPECT_LT(fond.direction, 90.0);
  // The ground bars show the ground vector: the heading truncated to an int, the speed rounded to
  // tenths, e.g. about 6.74 gives 67.
  EXPECT_EQ(f.barre(nv::kFondCap)->value(), static_cast<int>(fond.direction));
  EXPECT_EQ(f.barre(nv::kFondVitesse)->value(), static_cast<int>(std::lround(fond.longueur * 10)));
  EXPECT_EQ(module().panneau_simulation().Edit1->text(), QStringLiteral(" 45"));
  EXPECT_EQ(module().panneau_simulation().Edit5->text(), QStringLiteral("  6.0"));
  EXPECT_EQ(module().panneau_simulation().ScrollBar2->value(), 440);
  // A screenshot is taken only when the capture folder is set. The fixed size keeps the image the
  // same from run to run.
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    t.resize(1280, 800);
    QApplication::processEvents();
    EXPECT_TRUE(t.grab().save(QString::fromLocal8Bit(dossier) + "/tx25_simulation.png"));
  }

  // A short "vtrack.dat" left by a crash does not stop the cycle.
  std::ofstream(donnees_ / contrats::kFichierVtrack, std::ios::binary | std::ios::trunc) << "court";
  // Counted before the ticks so the check after the loop can see exactly the rows they added.
  const int avant = lignes("historique.db");
  for (int i = 0; i < 4; ++i) {
    const auto depart = s().navire().position;
    const auto v = s().navire().fond;
    // The tick is called by hand rather than waited for, so each step of the loop is exactly one
    // cycle.
    s().boucle().tick_lecture_gps();
    // Distance run in one tick is speed × 3000 / 3,600,000, treating the tick as 3000 ms out of an
    // hour. At about 6.7, that is about 0.0056 per tick along the ground heading.
    const auto attendu = shared::estime(depart, {v.longueur * 3000 / 3600000.0, v.direction});
    // Exact equality holds because the expected position comes from the same shared estime
    // function the cycle is checked against.
    EXPECT_DOUBLE_EQ(s().navire().position.latitude, attendu.latitude) << i;
    EXPECT_DOUBLE_EQ(s().navire().position.longitude, attendu.longitude) << i;
    // The simulated sounder stays between 1 and 10 on every tick.
    EXPECT_GE(s().navire().sondeur, 1.0);
    EXPECT_LE(s().navire().sondeur, 10.0);
    EXPECT_TRUE(s().boucle().timer_lecture_gps.isActive()) << "the cycle ran through";
  }
  // The history table holds at most 200 rows, so four more rows never push the count past that
  // cap.
  EXPECT_EQ(lignes("historique.db"), std::min(avant + 4, 200));
  // The five-byte "court" file has been rewritten by the cycle: a larger file shows vtrack.dat was
  // replaced rather than left broken.
  EXPECT_GT(std::filesystem::file_size(donnees_ / contrats::kFichierVtrack), 5u);
  // The positions table follows the simulated boat.
  alvo::ownship::t_navire lu;
  lu.nom = s().navire().nom;
  ASSERT_TRUE(alvo::ownship::lire_position(lu, alvo::ownship::FichiersNavire(donnees_)));
  EXPECT_NEAR(lu.position.latitude, s().navire().position.latitude, 1e-9);

  // History rows: the simulated instruments in their ranges, the fixed wind.
  const std::map<std::string, std::pair<double, double>> plages = {
      {"Temp_eau", {15, 19}}, {"Angle_barre", {-5, 4}}, {"Baro", {75, 78}}, {"Moteur_1", {1600, 1619}},
      {"Batterie_4", {12, 13}}, {"Eau_3", {92, 106}}, {"Fuel_1", {85, 99}}, {"Generateur_2", {210, 224}}};
  auto h = platform::Table::open(table("historique.db"));
  // Reading from the last row backwards, the four rows checked are the ones the four ticks just
  // wrote.
  h.last();
  for (int i = 0; i < 4; ++i, h.prior()) {
    for (const auto& [colonne, plage] : plages) {
      EXPECT_GE(h.as_float(colonne), plage.first) << colonne;
      EXPECT_LE(h.as_float(colonne), plage.second) << colonne;
    }
    // The true wind stays at the fixed 14.5 set from the wind bar at start, whatever the simulated
    // instruments do.
    EXPECT_EQ(h.as_float("vent_reel_vitesse"), 14.5);
  }
}

TEST_F(Tx25Simulation, TheManualWindPanelTurnsAndSetsTheFixedWind) {
  ouvrir();
  simuler(0, 50, 0, 0);
  auto& pv = module().panneau_vent();
  auto& f = module().fenetre();
  // Starting at 355 and turning by 8 gives 363, which wraps to 3.
  f.barre(nv::kVentCap)->setValue(355);
  pv.rotation->setValue(8);
  EXPECT_EQ(f.barre(nv::kVentCap)->value(), 3) << "wrapped past 360";
  // A non-zero rotation starts Timer3, which keeps applying the same rotation while the control is
  // held.
  EXPECT_TRUE(pv.Timer3.isActive());
  // One held tick adds the rotation again: 3 + 8 = 11.
  module().tick_timer3(true);  // held: turns on
  EXPECT_EQ(f.barre(nv::kVentCap)->value(), 11);
  // Release stops Timer3 and puts rotation back to 0. The heading reached, 11, is kept.
  module().tick_timer3(false);  // released
  EXPECT_FALSE(pv.Timer3.isActive());
  EXPECT_EQ(pv.rotation->value(), 0);
  EXPECT_EQ(f.barre(nv::kVentCap)->value(), 11);
  // The force control runs the other way from the bar: setting 500 − 123 puts 123 on the speed
  // bar, read as 12.3 below.
  pv.force->setValue(500 - 123);
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 123);
  // One cycle copies the panel's wind into the boat's true wind.
  s().boucle().tick_lecture_gps();
  EXPECT_EQ(s().navire().vent_reel.direction, 11.0);
  EXPECT_EQ(s().navire().vent_reel.longueur, 12.3);
}

TEST_F(Tx25Simulation, SwitchedOffTheReadingComesBack) {
  ouvrir();
  simuler(90, 70, 0, 0);
  ASSERT_TRUE(s().simulation_active());
  module().montrer();
  module().fenetre().simulationbox->click();
  EXPECT_FALSE(s().simulation_active());
  EXPECT_FALSE(module().panneau_simulation().isVisible());
  EXPECT_FALSE(module().panneau_vent().isVisible());
  EXPECT_TRUE(s().fenetre().GPS1->isVisible());
  EXPECT_EQ(s().boucle().timer_lecture_gps.interval(), ModuleNavireVent::kIntervalleNormal);
  // Switching off zeroes the ground speed bar, the wind speed bar and the ground vector's length.
  EXPECT_EQ(module().fenetre().barre(nv::kFondVitesse)->value(), 0);
  EXPECT_EQ(module().fenetre().barre(nv::kVentVitesse)->value(), 0);
  EXPECT_EQ(s().navire().fond.longueur, 0.0);
  // Ticking the GPS box ends a simulation as well.
  simuler(90, 70, 0, 0);
  ASSERT_TRUE(s().simulation_active());
  // Ticking GPS1 also unticks the simulation box, so neither control is left showing a simulation
  // that no longer runs.
  s().fenetre().GPS1->setChecked(true);
  EXPECT_FALSE(s().simulation_active());
  EXPECT_FALSE(module().fenetre().simulationbox->isChecked());
}

TEST_F(Tx25Simulation, InFleetModeTheSimulationStaysOff) {
  // The session is built by hand instead of with ouvrir() so it starts in fleet mode.
  session_ = std::make_unique<Session>(alvo::session::Mode::Flotte, donnees_);
  ASSERT_TRUE(session_->creer());
  session_->montrer();
  module().montrer();
  // In fleet mode the click is refused: the box does not stay ticked.
  module().fenetre().simulationbox->click();
  EXPECT_FALSE(module().fenetre().simulationbox->isChecked());
  EXPECT_FALSE(s().simulation_active());
}

TEST_F(Tx25Simulation, TheAlarmBoxReportIsRecordedAndReachesTheSponsorWindow) {
  const std::string legende = "Poste Ovantir";
  // The caption is written before the session opens, so the alarm window targets the window
  // bearing this title.
  platform::IniFile(alvo::session::fichier_sponsor(donnees_)).write_string("Sponsor", "Caption", legende);
  ouvrir();
  simuler(0, 50, 0, 0);
  auto& ps = module().panneau_simulation();
  ps.alarmes->click();
  auto& w = module().simul();
  ASSERT_TRUE(w.isVisible());
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Vous etes en mode simulation"));
  EXPECT_EQ(w.Edit1->text(), QStringLiteral("Navire"));
  EXPECT_TRUE(w.sms->isChecked());
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    w.adjustSize();
    EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(dossier) + "/tsimul.png"));
  }

  // No window with that title: recorded, nothing sent.
  const int avant = lignes("log.db");
  // With nobody registered under the caption, the report is still logged as one row.
  w.BitBtn1->click();
  EXPECT_EQ(lignes("log.db"), avant + 1);

  // A peer listening under the sponsor's caption, as "alvoctl ecoute" does.
  platform::BusEndpoint pair;
  std::vector<platform::BusMessage> recus;
  pair.register_title(legende);
  pair.set_handler([&](const platform::BusMessage& m) -> std::int64_t {
    recus.push_back(m);
    return 1;
  });
  // The handler returns 1 for each message and keeps a copy for the checks.
  pair.set_ready(true);
  w.Edit1->setText("Kerlouan");
  // In the Nature string below, cases 0, 2 and 5 come out as Al1:1, Al3:1 and Re2:1. So cases 0–3
  // stand for Al1–Al4 and cases 4–5 for Re1–Re2.
  w.cases[0]->setChecked(true);
  w.cases[2]->setChecked(true);
  w.cases[5]->setChecked(true);
  w.data->setChecked(true);
  w.BitBtn1->click();
  // Delivery to the peer is not immediate, so the test polls until the handler has run.
  ASSERT_TRUE(support::attendre([&] { return !recus.empty(); }));
  EXPECT_EQ(recus.front().msg, 1225u);
  EXPECT_EQ(recus.front().wparam, 1);
  EXPECT_EQ(recus.front().lparam, 0);

  auto t = platform::Table::open(table("log.db"));
  t.last();
  EXPECT_EQ(t.as_string("Identification"), "Kerlouan");
  EXPECT_EQ(t.as_float("Type"), 13.0);
  EXPECT_EQ(t.as_string("Nature"), "Alarmes OVANTIR-> ->Al1:1-Al2:0-Al3:1-Al4:0 Re1:0-Re2:1");
  EXPECT_TRUE(t.as_boolean("AL1"));
  EXPECT_FALSE(t.as_boolean("AL2"));
  EXPECT_TRUE(t.as_boolean("R2"));
  EXPECT_NEAR(t.as_float("Rlatitude"), s().navire().position.latitude, 1e-9);
  EXPECT_NEAR(t.as_float("Rlongitude"), s().navire().position.longitude, 1e-9);
  // Unregistered so the title does not outlive this test.
  pair.unregister_title(legende);
}

}  // namespace
}  // namespace corvel::scenarios
