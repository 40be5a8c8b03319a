// The program Alvo as scripts run it (`Alvo --lancer`, the unattended demo):
// the main program started in the installation outlives the launcher's
// process, and a second launch only brings it forward.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <signal.h>

#include <fstream>

#include "arret_suite.hpp"
#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "programme.hpp"
#include "qt_application.hpp"

namespace {

using namespace corvel;
using support::attendre;
using support::Installation;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

// Counts the window titles equal to "alvo_exe"; each comparison adds 1 or 0.
int instances_alvo() {
  int n = 0;
  for (const auto& t : platform::list_titles()) n += t == "alvo_exe";
  return n;
}

TEST(ProgrammeAlvo, LancerStartsTheMainProgramThatOutlivesItAndASecondLaunchOnlyBringsItForward) {
  Installation inst(Installation::Contenu::Demo, Installation::Programmes::HorsPath);
  // The version written to updater.ini is expected to appear as the Caption in sponsor.ini after
  // the launch.
  std::ofstream(inst.donnees() / "updater.ini") << "[Sponsor]\nVersion=Alvo 3G v5\n";
  // Each launch runs `Alvo --lancer`, waits up to 30 s for that process to exit and returns its
  // exit status.
  auto lancer = [&] {
    auto alvo = inst.programme("Alvo");
    EXPECT_TRUE(alvo->demarrer({QStringLiteral("--lancer")}));
    EXPECT_TRUE(alvo->attendre_fin(30000));
    return alvo->code_sortie();
  };
  EXPECT_EQ(lancer(), 0);
  // `attendre` keeps checking until the main program's window appears, after the launcher has
  // already exited.
  ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe"); }));
  const auto pid = support::pid_programme("alvo_exe", inst.donnees());
  ASSERT_TRUE(pid);
  const platform::IniFile sponsor(inst.donnees() / "sponsor.ini");
  EXPECT_EQ(sponsor.read_string("Sponsor", "XMAP", ""), "OUI");
  EXPECT_EQ(sponsor.read_string("Sponsor", "Accueil", ""), "OUI");
  EXPECT_EQ(sponsor.read_string("Sponsor", "Caption", ""), "Alvo 3G v5");

  // The second launch also exits with 0, yet there is still one window and the process id is
  // unchanged: nothing new was started.
  EXPECT_EQ(lancer(), 0);
  EXPECT_EQ(instances_alvo(), 1);
  EXPECT_EQ(support::pid_programme("alvo_exe", inst.donnees()), pid);

  test::arreter_suite(inst);
}

}  // namespace
