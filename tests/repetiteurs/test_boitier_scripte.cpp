// The control panel against a scripted box (python, raw termios) on a socat
// pseudo-terminal pair, the input changes seen on the bus by
// `alvoctl ecoute alvo_exe`.
#include <QApplication>
#include <QProcess>

#include <fstream>
#include <iterator>

#include "banc.hpp"
#include "platform/com_ports.hpp"
#include "platform/registry.hpp"
#include "programme.hpp"
#include "pty_pair.hpp"
#include "qt_application.hpp"
#include "repetiteurs/boitier_es.hpp"
#include "repetiteurs/ui/liaison_boitier.hpp"
#include "repetiteurs/ui/tpcmar.hpp"

#ifndef CORVEL_REPETITEURS_TESTS
#define CORVEL_REPETITEURS_TESTS "."
#endif

namespace corvel::repetiteurs::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using support::attendre;
using Paire = std::pair<std::int64_t, std::int64_t>;

TEST(BoitierScripte, DialogueCompletSurUnePaireDePseudoTerminaux) {
  Banc banc;
  support::PtyPair pty(banc.installation().racine(), "boitier", true, support::PtyPair::FarEnd::Free);
  ASSERT_TRUE(pty.started());
  {
    platform::Registry r(banc.installation().registre());
    platform::set_com_port_device(r, "COM7", pty.device());
    auto t = ouvrir_pcmar(banc.installation().table("PCMAR.db"));
    t.edit();
    t.set_string("Com", "COM7");
    t.post();
  }
  const auto journal = banc.installation().racine() / "boitier.log";
  QProcess boitier;
  boitier.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(CORVEL_REPETITEURS_TESTS "/boitier_scripte.py"), QString::fromStdString(pty.far()),
                 QString::fromStdString(journal.string())});
  ASSERT_TRUE(boitier.waitForStarted());
  ASSERT_TRUE(attendre([&] { return fs::exists(pty.far()); }));
  support::Ecoute alvo(std::string(contrats::kTitreAlvo), banc.installation().environnement());
  ASSERT_TRUE(alvo.demarree());

  LiaisonBoitier liaison(banc.donnees(), [] { return std::string("Aurore"); });
  TPCMAR p(liaison, Ecran{1024, 768});
  p.show();
  ASSERT_TRUE(p.port_ouvert());
  // The relays read at start: 1 and 8 on.
  EXPECT_TRUE(attendre([&] { return p.relais_allume(1) && p.relais_allume(8); }));
  // First poll: inputs 1, 2 and 4 on; the next ones: all off again.
  const auto alarmes = [&] {
    std::vector<Paire> r;
    for (const auto& m : alvo.recus())
      if (m.msg == contrats::vers_alvo::kAlarmeBoitier) r.emplace_back(m.wparam, m.lparam);
    return r;
  };
  ASSERT_TRUE(attendre([&] { return alarmes().size() >= 6; }, 30000));
  EXPECT_EQ(alarmes(), (std::vector<Paire>{{1, 1}, {2, 1}, {4, 1}, {1, 0}, {2, 0}, {4, 0}}));
  // The box's "F#" brought a second relay read.
  std::ifstream in(journal);
  const std::string lu{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_GE(std::count(lu.begin(), lu.end(), 'S'), 2) << lu;
  EXPECT_NE(lu.find("I0\n"), std::string::npos) << lu;
  // The box goes away: the port is closed and the user told.
  pty.kill();
  EXPECT_TRUE(attendre([&] { return !p.port_ouvert(); }));
  boitier.kill();
  boitier.waitForFinished();
}

}  // namespace
}  // namespace corvel::repetiteurs::test
