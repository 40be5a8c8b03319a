// The display beside the real alvo_exe in a demo installation, fed with a
// GNSS recording and the AIS recording "la.reveuse.01.nmea" on
// pseudo-terminals: folding the strip at tab 8 (message 1124, wParam 1, as
// the strip posts it) makes alvo_exe start it docked, and the 1124 alvo_exe
// posts after each cycle makes it redraw: the vessels decoded by alvo_exe
// get their reference bearing in "ais.db".
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <signal.h>

#include <chrono>

#include "attente.hpp"
#include "banc.hpp"
#include "centrale/configuration.hpp"
#include "enregistrement.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "programme.hpp"
#include "qt_application.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::approche::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

const fs::path kVoyages = fs::path(CORVEL_SHARED_DATA) / "nmea" / "voyages";
constexpr std::size_t kDebutGnss = 2400;  // under way off Groix
constexpr int kAttenteMs = 120000;        // bound of a condition wait, never a pause
// A waypoint among the vessels of the AIS recording, 21 nm from the boat:
// the Auto scale then shows 20 nm each way.
const t_position kWpCibles{47.36, -3.13};

support::PtyPair& brancher(support::Installation& inst, int n, const std::string& start) {
  auto& paire = inst.port(n);
  centrale::Configuration c(inst.donnees());
  c.set_port(n, centrale::ChampPort::Etat, "1");
  c.set_port(n, centrale::ChampPort::Start, start);
  return paire;
}

// The vessels whose reference bearing the display has set.
int references(const fs::path& ais) {
  try {
    auto t = platform::Table::open(ais);
    int n = 0;
    for (t.first(); !t.eof(); t.next())
      if (t.has_field("relev_dth") && !t.is_null("relev_dth")) ++n;
    return n;
  } catch (const platform::TableError&) {
    return 0;  // not there yet, or being written: read again at the next turn
  }
}

class AvecAlvo : public ::testing::Test {
 protected:
  void SetUp() override {
    gnss_ = &brancher(inst_, 1, "$");
    ais_ = &brancher(inst_, 2, "!");
    // Cycles driven by centrale's full buffer every 20 lines, not the minute timer.
    centrale::Configuration(inst_.donnees()).set_mult(centrale::ChampMult::Lignes, "20");
    inst_.gps1(true);
    gx_.aller_a(kDebutGnss);
    // The waypoint being steered to when the last session ended.
    Banc b(inst_.donnees());
    b.marque("Cibles", kWpCibles, 1);
    const auto f = support::fixes(gx_);
    ASSERT_FALSE(f.empty());
    b.route(f.front().position, 45.0, 5.0, "Cibles", kWpCibles, shared::DateTime::now().days());
  }
  void TearDown() override {
    if (HasFailure() && alvo_) std::cerr << "alvo_exe :\n" << alvo_->erreurs() << "\n";
    if (alvo_) alvo_->tuer();
    for (const char* nom : {"Vevizode", "centrale"})
      if (auto pid = support::pid_programme(nom, inst_.donnees())) ::kill(*pid, SIGKILL);
  }
  // The GNSS line by line, an AIS sentence every other step.
  void alimenter() {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - dernier_envoi_ < std::chrono::milliseconds(100)) return;
    dernier_envoi_ = maintenant;
    gnss_->write(gx_.suivantes(1));
    if (++pas_ % 2 == 0) ais_->write(reveuse_.suivantes(1));
  }
  bool attendre(const std::function<bool()>& condition, int ms = kAttenteMs) {
    return support::attendre(condition, [this] { alimenter(); }, ms);
  }

  support::Installation inst_;
  support::PtyPair* gnss_ = nullptr;
  support::PtyPair* ais_ = nullptr;
  support::Enregistrement gx_{kVoyages / "gx.to.gavres.nmea"};
  support::Enregistrement reveuse_{kVoyages / "la.reveuse.01.nmea", "!AIVDM"};
  // What the display had to work with, for a failure report.
  std::string etat() {
    std::string e;
    try {
      const auto v = contrats::lire_vtrack(inst_.donnees() / "vtrack.dat");
      if (v)
        e += "vtrack: wp=" + v->nom_wp + " navire=" + std::to_string(v->navire.latitude) + "," +
             std::to_string(v->navire.longitude) + " cap=" + std::to_string(v->cap_fond) + "\n";
      auto a = platform::Table::open(inst_.table("ais.db"));
      e += "ais: " + std::to_string(a.record_count()) + " rows\n";
      auto m = platform::Table::open(inst_.table("mark.db"));
      for (m.first(); !m.eof(); m.next())
        if (m.as_float("Calques") == 8)
          e += "  " + m.as_string("Nom_court") + " " + std::to_string(m.as_float("Latitude")) + "," +
               std::to_string(m.as_float("Longitude")) + "\n";
    } catch (const std::exception& x) {
      e += x.what();
    }
    return e;
  }
  int pas_ = 0;
  std::chrono::steady_clock::time_point dernier_envoi_{};
  std::unique_ptr<support::Programme> alvo_;
};

TEST_F(AvecAlvo, StartedDockedByAlvoAndRedrawnAfterItsCycles) {
  alvo_ = inst_.programme("alvo_exe");
  ASSERT_TRUE(alvo_->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(attendre([] { return platform::find_window(contrats::kTitreAlvo); }));
  ASSERT_FALSE(platform::find_window(contrats::kTitreVevizode));

  ASSERT_TRUE(platform::post_message(contrats::kTitreAlvo, contrats::vers_alvo::kDisposition, 1, 1000));
  ASSERT_TRUE(attendre([] { return platform::find_window(contrats::kTitreVevizode); })) << alvo_->erreurs();
  ASSERT_TRUE(support::pid_programme("Vevizode", inst_.donnees()).has_value());

  // Nothing but alvo_exe's cycles tells it to redraw from here on.
  EXPECT_TRUE(attendre([&] { return references(inst_.table("ais.db")) >= 2; })) << etat();
}

}  // namespace
}  // namespace corvel::approche::test
