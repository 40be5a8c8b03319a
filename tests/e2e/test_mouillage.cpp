// The anchor watch end to end: the session of alvo_exe in the test process
// beside the real centrale, the GPS on a socat pseudo-terminal fed with RMC
// sentences made by pynmea2 (an independent NMEA writer). Anchored, the
// watch armed at 0.03 NM, the boat drags 80 m north: alarm 7 reaches
// "log.db" through the real intake.
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <signal.h>

#include "alvo/mouillage/module_mouillage.hpp"
#include "alvo/parametres/ui/fenetre_parametres.hpp"
#include "alvo/session/session.hpp"
#include "attente.hpp"
#include "branchement.hpp"
#include "platform/bus_client.hpp"
#include "platform/table.hpp"

namespace corvel::e2e {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

constexpr int kAttenteMs = 60000;
// The anchorage: off Port-Tudy, Groix.
constexpr shared::t_position kAncre{47.6442, -3.4478};
constexpr double kDegreParMetre = 1.0 / 1852.0 / 60.0;

// Ten RMC sentences at `p`, written by pynmea2.
std::string rmc_pynmea2(const shared::t_position& p) {
  const char* script = R"(
import sys, pynmea2
lat, lon = float(sys.argv[1]), float(sys.argv[2])
def dm(v, deg):
    v = abs(v); d = int(v); return "%0*d%07.4f" % (deg, d, (v - d) * 60)
for i in range(10):
    s = pynmea2.RMC('GP', 'RMC', ('1200%02d' % i, 'A', dm(lat, 2), 'N' if lat >= 0 else 'S',
                                  dm(lon, 3), 'E' if lon >= 0 else 'W', '0.3', '10.0', '131226', '', ''))
    sys.stdout.write(str(s) + '\r\n')
)";
  QProcess python;
  python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script),
                                                    QString::number(p.latitude, 'f', 7),
                                                    QString::number(p.longitude, 'f', 7)});
  if (!python.waitForFinished(20000) || python.exitCode() != 0)
    throw std::runtime_error("pynmea2 : " + python.readAllStandardError().toStdString());
  return python.readAllStandardOutput().toStdString();
}

class MouillageCentrale : public ::testing::Test {
 protected:
  void SetUp() override {
    gnss_ = &brancher(inst_, 1, "$");
    inst_.gps1(true);
  }
  void TearDown() override {
    if (auto pid = pid_centrale(inst_.donnees())) ::kill(*pid, SIGKILL);
  }
  int lignes(const char* table) {
    try {
      return platform::Table::open(inst_.table(table)).record_count();
    } catch (const platform::TableError&) {
      return 0;
    }
  }
  // One cycle of the real loop with the boat at `p`: the sentences on the
  // serial line, 1127 to centrale, the read one second later.
  bool cycle(alvo::session::Session& s, const shared::t_position& p) {
    const std::string phrases = rmc_pynmea2(p);
    const int avant = lignes("historique.db");
    s.boucle().tick_lecture_gps();
    return support::attendre(
        [&] {
          gnss_->write(phrases);
          return lignes("historique.db") > avant && !s.boucle().pre_lecture.isActive();
        },
        kAttenteMs);
  }
  // Cycles until the ship stands within a metre of `p`.
  bool aller(alvo::session::Session& s, const shared::t_position& p) {
    for (int i = 0; i < 10; ++i) {
      if (!cycle(s, p)) return false;
      const auto& n = s.navire().position;
      if (std::fabs(n.latitude - p.latitude) < kDegreParMetre && std::fabs(n.longitude - p.longitude) < 2 * kDegreParMetre)
        return true;
    }
    return false;
  }
  int alarmes_7() {
    try {
      auto t = platform::Table::open(inst_.table("log.db"));
      int n = 0;
      for (t.first(); !t.eof(); t.next())
        if (t.as_float("Type") == 7) ++n;
      return n;
    } catch (const platform::TableError&) {
      return 0;
    }
  }

  Installation inst_;
  PtyPair* gnss_ = nullptr;
};

TEST_F(MouillageCentrale, ADraggingAnchorFromPynmea2SentencesWritesAlarm7ToTheLog) {
  auto session = std::make_unique<alvo::session::Session>(alvo::session::Mode::Normal, inst_.donnees());
  auto& s = *session;
  ASSERT_TRUE(s.creer());
  s.montrer();
  ASSERT_TRUE(support::attendre([] { return platform::find_window("centrale"); }, kAttenteMs));
  ASSERT_TRUE(aller(s, kAncre)) << s.navire().position.latitude << " " << s.navire().position.longitude;

  // The watch: the anchorage becomes the waypoint; the skipper arms the
  // swinging radius at 0.03 NM on the alarm page the watch opens.
  s.mouillage().bouton().click();
  ASSERT_EQ(s.module_marques().wp().nom_actif(), "Mouillage");
  auto& f = s.parametres().fenetre();
  ASSERT_TRUE(f.isVisible());
  auto* masque = f.findChild<QLineEdit*>(QStringLiteral("m_mask_dist_wp"));
  ASSERT_NE(masque, nullptr);
  masque->setCursorPosition(0);
  QTest::keyClicks(masque, "0003");
  ASSERT_EQ(masque->text(), QStringLiteral("00.03"));
  f.cases[alvo::parametres::Seuil::MaxiDistanceWp]->setChecked(true);
  f.close();

  // Swinging 30 m: no alarm. Dragged 80 m: alarm 7 in the log.
  ASSERT_TRUE(aller(s, {kAncre.latitude + 30 * kDegreParMetre, kAncre.longitude}));
  EXPECT_EQ(alarmes_7(), 0);
  ASSERT_TRUE(aller(s, {kAncre.latitude + 80 * kDegreParMetre, kAncre.longitude}));
  EXPECT_EQ(s.derniere_alarme(), 7);
  EXPECT_GE(alarmes_7(), 1);
  s.fenetre().close();
}

}  // namespace
}  // namespace corvel::e2e
