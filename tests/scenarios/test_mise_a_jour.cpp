// "Mise à jour" of the help menu starts the real updater of the build: it
// finds the installation named by "ALVO DIR" (a folder holding the program
// "alvo", whatever its own name), comes on the bus under its caption while
// the main window closes, and leaves on a close message.
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <signal.h>
#include <stdlib.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "attente.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/registry.hpp"
#include "programme.hpp"
#include "scenario.hpp"
#include "shared/registre.hpp"

namespace corvel::scenarios {
namespace {

constexpr std::string_view kTitreUpdater = "Mise à jour Alvo";

class Tx25MiseAJour : public Scenario {
 protected:
  Tx25MiseAJour() {
    if (const char* p = std::getenv("PATH")) ancien_path_ = p;
    // The installation: the program "alvo" in the data folder, its version
    // for the updater, and no update server set (nothing leaves the machine).
    const fs::path alvo = donnees_ / "alvo";
    std::ofstream(alvo) << "#!/bin/sh\n";
    fs::permissions(alvo, fs::perms::owner_all);
    std::ofstream(donnees_ / "updater.ini") << "[Sponsor]\nVersion=Alvo 3G essai\nPossible=OUI\n";
    platform::Registry().write_string(platform::kKeyCorvel, shared::kSectionRacine, shared::kValeurDossierAlvo,
                                      donnees_.string());
  }
  ~Tx25MiseAJour() override {
    // An updater left behind by a failed check does not outlive the test.
    if (auto pid = support::pid_programme("updater", donnees_)) ::kill(*pid, SIGKILL);
    if (ancien_path_)
      ::setenv("PATH", ancien_path_->c_str(), 1);
    else
      ::unsetenv("PATH");
  }

  void choisir_mise_a_jour() {
    auto* b = s().fenetre().findChild<QPushButton*>(QStringLiteral("Aide_en_ligne_navigation"));
    ASSERT_TRUE(b);
    b->click();
    auto* m = s().fenetre().findChild<QMenu*>(QStringLiteral("Menu_aide"));
    ASSERT_TRUE(m);
    QAction* action = nullptr;
    for (auto* a : m->actions())
      if (a->objectName() == QLatin1String("Mise_a_jour")) action = a;
    ASSERT_TRUE(action);
    EXPECT_EQ(action->text(), QStringLiteral("Mise à jour"));
    action->trigger();
    m->hide();
  }

  std::optional<std::string> ancien_path_;
};

TEST_F(Tx25MiseAJour, TheMenuItemStartsTheRealUpdaterWhoseWindowComesOnTheBusUntilClosed) {
  ouvrir();
  ASSERT_FALSE(platform::find_window(kTitreUpdater));
  // The build's programs are found from here on, not when the window opened
  // (no centrale nor strip started for this test).
  ::setenv("PATH", (std::string(CORVEL_BIN_DIR) + ":/usr/bin:/bin").c_str(), 1);
  choisir_mise_a_jour();

  // The real updater, working in the data folder, on the bus; the main
  // window has left for it.
  ASSERT_TRUE(support::attendre([&] { return platform::find_window(kTitreUpdater); }));
  const auto pid = support::pid_programme("updater", donnees_);
  ASSERT_TRUE(pid);
  EXPECT_FALSE(s().fenetre().isVisible());
  EXPECT_FALSE(fs::exists(donnees_ / "journal_updater.txt"));

  // Closed through the bus, it leaves it and ends as its window's close
  // ends it: its journal written in the folder it worked in.
  ASSERT_TRUE(platform::post_message(kTitreUpdater, platform::WM_CLOSE));
  EXPECT_TRUE(support::attendre([&] { return !platform::find_window(kTitreUpdater); }));
  EXPECT_TRUE(support::attendre([&] { return ::kill(*pid, 0) != 0; }));
  EXPECT_TRUE(fs::exists(donnees_ / "journal_updater.txt"));
}

}  // namespace
}  // namespace corvel::scenarios
