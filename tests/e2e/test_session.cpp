// The session of alvo_exe in the test process beside the real centrale (a
// separate program, started by the session), fed and read through
// pseudo-terminals: a waypoint activated through the marks store gives a
// "vtrack.dat" whose bearing and distance agree with GeographicLib's
// geodesic (GeodSolve), centrale sends RMB, APB and XTE with those values,
// the ship is drawn at its pixel, a killed centrale comes back by unticking
// and ticking GPS, and the release stops the route sentences.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <signal.h>

#include <cmath>
#include <sstream>

#include "alvo/navdata/marques.hpp"
#include "alvo/ownship/vtrack.hpp"
#include "alvo/session/session.hpp"
#include "centrale/configuration.hpp"
#include "attente.hpp"
#include "branchement.hpp"
#include "geodsolve.hpp"
#include "platform/bus_client.hpp"
#include "platform/table.hpp"

namespace corvel::e2e {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

const fs::path kVoyages = fs::path(CORVEL_SHARED_DATA) / "nmea" / "voyages";
constexpr int kAttenteMs = 60000;
// The waypoint: the entrance of Gâvres, a few miles ahead of the boat.
constexpr shared::t_position kGavres{47.6975, -3.3530};
const std::string kNomWp = "Entree Gavres";

using support::geodsolve;

double ecart_angle(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360.0);
  return d > 180.0 ? 360.0 - d : d;
}

std::vector<std::string> champs(const std::string& phrase) {
  std::vector<std::string> c;
  std::stringstream in(phrase.substr(0, phrase.find('*')));
  std::string f;
  while (std::getline(in, f, ',')) c.push_back(f);
  return c;
}

class SessionCentrale : public ::testing::Test {
 protected:
  void SetUp() override {
    gnss_ = &brancher(inst_, 1, "$");
    sortie_ = &brancher(inst_, 3, "$");
    centrale::Configuration c(inst_.donnees());
    c.set_mult(centrale::ChampMult::Port, "COM3");
    c.set_mult(centrale::ChampMult::Tracking, "Vrai");
    c.set_mult(centrale::ChampMult::CRMB, "Vrai");
    c.set_mult(centrale::ChampMult::Autopilot, "Vrai");
    inst_.gps1(true);
    gx_.aller_a(2400);
  }
  void TearDown() override {
    if (auto pid = pid_centrale(inst_.donnees())) ::kill(*pid, SIGKILL);
  }

  void alimenter() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - dernier_envoi_ < std::chrono::milliseconds(50)) return;
    dernier_envoi_ = maintenant;
    if (alimentation_) gnss_->write(gx_.suivantes(6));
  }
  bool attendre(const std::function<bool()>& condition, int ms = kAttenteMs) {
    return support::attendre(condition, [this] { alimenter(); }, ms);
  }
  int lignes_historique() {
    try {
      return platform::Table::open(inst_.table("historique.db")).record_count();
    } catch (const platform::TableError&) {
      return -1;
    }
  }
  // One cycle of the real loop: 1127 to centrale, the read one second later.
  bool cycle(alvo::session::Session& s) {
    const int avant = lignes_historique();
    s.boucle().tick_lecture_gps();
    return attendre([&] { return lignes_historique() > avant && !s.boucle().pre_lecture.isActive(); });
  }
  // The next complete sentences of `genre` (e.g. "RMB") on the output port.
  std::optional<std::string> phrase_sortie(const std::string& genre, int ms = 20000) {
    std::optional<std::string> trouvee;
    attendre(
        [&] {
          sortie_->read_into(recu_);
          std::size_t fin;
          while ((fin = recu_.find("\r\n")) != std::string::npos) {
            const std::string l = recu_.substr(0, fin);
            recu_.erase(0, fin + 2);
            if (l.size() > 6 && l.substr(3, 3) == genre) trouvee = l;
          }
          return trouvee.has_value();
        },
        ms);
    return trouvee;
  }

  Installation inst_;
  PtyPair* gnss_ = nullptr;
  PtyPair* sortie_ = nullptr;
  Enregistrement gx_{kVoyages / "gx.to.gavres.nmea"};
  std::string recu_;
  bool alimentation_ = true;
  std::chrono::steady_clock::time_point dernier_envoi_{};
};

TEST_F(SessionCentrale, ActiveWaypointReachesVtrackAndTheAutopilotSentencesWithGeodesicValues) {
  auto session = std::make_unique<alvo::session::Session>(alvo::session::Mode::Normal, inst_.donnees());
  auto& s = *session;
  ASSERT_TRUE(s.creer());
  s.montrer();
  ASSERT_TRUE(attendre([] { return platform::find_window("centrale"); }));
  ASSERT_TRUE(s.fenetre().GPS1->isChecked());

  // A fix from the recording (the start position is the demo's 47.7 N 3.36 W).
  const auto depart_demo = s.navire().position;
  ASSERT_TRUE(attendre([&] {
    cycle(s);
    return s.navire().position.latitude != depart_demo.latitude;
  }));

  // The GPS falls silent: once the buffer is drained every record of the
  // route state is the same, whichever cycle (timer, 1131 or the test's)
  // wrote it last.
  alimentation_ = false;
  ASSERT_TRUE(cycle(s));
  ASSERT_TRUE(cycle(s));

  alvo::navdata::Marques(inst_.donnees()).ecrire_marque(kNomWp, "", alvo::navdata::kPasDeRoute, 1, kGavres, "");
  EXPECT_FALSE(s.activer_wp("Absente"));
  EXPECT_FALSE(s.wp().actif());
  const auto navire_activation = s.navire().position;
  ASSERT_TRUE(s.activer_wp(kNomWp));
  EXPECT_EQ(s.fenetre().Edit_wp->text().toStdString(), kNomWp);
  EXPECT_EQ(s.wp().depart().latitude, navire_activation.latitude);
  EXPECT_EQ(s.wp().depart().longitude, navire_activation.longitude);

  ASSERT_TRUE(cycle(s));
  const auto v = alvo::ownship::lire_vtrack(inst_.donnees() / "vtrack.dat");
  ASSERT_TRUE(v);
  EXPECT_EQ(v->nom_wp, kNomWp);
  EXPECT_EQ(v->wp.latitude, kGavres.latitude);
  EXPECT_EQ(v->depart.latitude, navire_activation.latitude);
  EXPECT_EQ(v->navire.latitude, s.navire().position.latitude);
  // Great-circle values on a sphere of one minute a mile against the
  // ellipsoid: within 1 % in distance and a degree in bearing (whole degrees).
  const auto g = geodsolve(v->navire, v->wp);
  EXPECT_GT(g.distance, 1.0);
  EXPECT_NEAR(v->navire_wp.distance, g.distance, 0.01 * g.distance);
  EXPECT_LE(ecart_angle(v->navire_wp.cap, g.azimut), 1.0) << v->navire_wp.cap << " / " << g.azimut;
  const auto gd = geodsolve(v->depart, v->wp);
  EXPECT_NEAR(v->depart_wp.distance, gd.distance, 0.01 * gd.distance);
  EXPECT_LE(ecart_angle(v->depart_wp.cap, gd.azimut), 1.0);

  // centrale reloads the record on 1125 and sends the route sentences.
  const auto rmb = phrase_sortie("RMB");
  ASSERT_TRUE(rmb) << recu_;
  const auto r = champs(*rmb);
  ASSERT_GE(r.size(), 14u) << *rmb;
  EXPECT_EQ(r[5], "Entree Gavres");
  // Distances and bearings go out with one decimal.
  EXPECT_LE(std::fabs(std::stod(r[10]) - v->navire_wp.distance), 0.1) << *rmb;
  EXPECT_LE(ecart_angle(std::stod(r[11]), v->navire_wp.cap), 0.1) << *rmb;
  EXPECT_LE(ecart_angle(std::stod(r[11]), g.azimut), 1.05) << *rmb;
  EXPECT_NEAR(std::stod(r[2]), std::fabs(v->xte), 0.006) << *rmb;
  const auto apb = phrase_sortie("APB");
  ASSERT_TRUE(apb) << recu_;
  const auto a = champs(*apb);
  ASSERT_GE(a.size(), 13u) << *apb;
  EXPECT_EQ(a[10], "Entree Gavres");
  EXPECT_LE(ecart_angle(std::stod(a[8]), v->depart_wp.cap), 0.1) << *apb;
  EXPECT_LE(ecart_angle(std::stod(a[8]), gd.azimut), 1.05) << *apb;
  EXPECT_LE(ecart_angle(std::stod(a[11]), g.azimut), 1.05) << *apb;
  const auto xte = phrase_sortie("XTE");
  ASSERT_TRUE(xte) << recu_;
  EXPECT_NEAR(std::stod(champs(*xte)[3]), std::fabs(v->xte), 0.006) << *xte;

  // The ship is drawn at its pixel: the view differs there from its clean copy.
  const auto px = s.vue().carte().geo_vers_pixel(s.navire().position, false);
  ASSERT_TRUE(px.dans_vue);
  int differents = 0;
  const QImage& vue = s.vue().image();
  const QImage& propre = s.vue().image_propre();
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx) {
      const QPoint p(px.x + dx, px.y + dy);
      if (vue.valid(p) && propre.valid(p) && vue.pixel(p) != propre.pixel(p)) ++differents;
    }
  EXPECT_GT(differents, 0);

  // centrale killed: the cycles decode nothing, the ship stays where it was.
  alimentation_ = true;
  const auto pid = pid_centrale(inst_.donnees());
  ASSERT_TRUE(pid);
  ASSERT_EQ(::kill(*pid, SIGKILL), 0);
  ASSERT_TRUE(attendre([] { return !platform::find_window("centrale"); }));
  ASSERT_TRUE(cycle(s));
  const auto arretee = s.navire().position;
  ASSERT_TRUE(cycle(s));
  EXPECT_EQ(s.navire().position.latitude, arretee.latitude);
  EXPECT_EQ(s.navire().position.longitude, arretee.longitude);
  // Unticking and ticking GPS starts a new centrale, which opens the ports.
  s.fenetre().GPS1->setChecked(false);
  s.fenetre().GPS1->setChecked(true);
  ASSERT_TRUE(attendre([] { return platform::find_window("centrale"); }));
  ASSERT_TRUE(attendre([&] {
    cycle(s);
    return s.navire().position.latitude != arretee.latitude;
  }));

  // Release: the cleared record is on disk and the route sentences stop.
  s.liberer_wp();
  EXPECT_FALSE(s.wp().actif());
  EXPECT_TRUE(s.fenetre().Edit_wp->text().isEmpty());
  const auto libre = alvo::ownship::lire_vtrack(inst_.donnees() / "vtrack.dat");
  ASSERT_TRUE(libre);
  EXPECT_EQ(libre->nom_wp, "");
  ASSERT_TRUE(cycle(s));
  EXPECT_EQ(alvo::ownship::lire_vtrack(inst_.donnees() / "vtrack.dat")->nom_wp, "");
  sortie_->read_into(recu_);
  recu_.clear();
  EXPECT_FALSE(phrase_sortie("RMB", 4500)) << recu_;

  // Closing the window ends centrale once the program is gone (here: the
  // session and its title on the bus).
  EXPECT_TRUE(s.fenetre().close());
  session.reset();
  EXPECT_TRUE(attendre([] { return !platform::find_window("centrale"); }, 20000));
}

}  // namespace
}  // namespace corvel::e2e
