// The chart server and alvo_exe's close: a running chartsrv gets the close
// request and ends with its placement saved; an absent one is not started.
#include <gtest/gtest.h>
#include <signal.h>

#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/registry.hpp"
#include "programme.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::scenarios {
namespace {

namespace sc = contrats::serveur_carte;
constexpr int kAttenteMs = 60000;  // bound of a condition wait, never a pause

// Order matters: the chart server is started and its window seen before alvo_exe starts, so that
// SIGTERM's close finds a running server to ask to end.
TEST(Tx25ServeurCarte, FermetureDAlvoFermeLeServeurDeCartes) {
  support::Installation inst;
  {
    platform::Registry r;
    // The cartridge path goes into the registry before chartsrv starts, pointing it at the shared
    // s57 charts; the block ends this Registry before either program runs.
    r.write_string(sc::kCle, "", sc::kCheminCartouche,
                   (std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
  }
  auto serveur = inst.programme("chartsrv");
  ASSERT_TRUE(serveur->demarrer({}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window(sc::kTitre); }, kAttenteMs)) << serveur->erreurs();
  auto alvo = inst.programme("alvo_exe");
  ASSERT_TRUE(alvo->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window("alvo_exe"); }, kAttenteMs)) << alvo->erreurs();
  ASSERT_TRUE(alvo->signaler(SIGTERM));
  ASSERT_TRUE(alvo->attendre_fin(kAttenteMs));
  EXPECT_EQ(alvo->code_sortie(), 0) << alvo->erreurs();
  // On timeout the test does not stop: it dumps the registry mailbox (Code, Type, Debug, "?" when
  // absent) and both programs' errors, then still checks the exit code.
  if (!serveur->attendre_fin(kAttenteMs)) {
    platform::Registry r;
    ADD_FAILURE() << "the close request ends the chart server; mailbox Code "
                  << r.read_string(sc::kCle, sc::kSection, sc::kCode, "?") << " Type "
                  << r.read_string(sc::kCle, sc::kSection, sc::kType, "?") << " Debug "
                  << r.read_string(sc::kCle, sc::kSection, sc::kDebug, "?") << "\n"
                  << alvo->erreurs() << serveur->erreurs();
  }
  EXPECT_EQ(serveur->code_sortie(), 0) << serveur->erreurs();
  platform::Registry r;
  // Only the key's existence is checked, not the value written.
  EXPECT_TRUE(r.exists(sc::kCle, sc::kSection, sc::kDLeft)) << "placement saved by the close";
}

// With no chartsrv running, the close must neither start one nor leave anything in its mailbox.
TEST(Tx25ServeurCarte, FermetureSansServeurNeLeDemarrePas) {
  support::Installation inst;
  auto alvo = inst.programme("alvo_exe");
  ASSERT_TRUE(alvo->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window("alvo_exe"); }, kAttenteMs)) << alvo->erreurs();
  ASSERT_TRUE(alvo->signaler(SIGTERM));
  ASSERT_TRUE(alvo->attendre_fin(kAttenteMs));
  // Two checks: no window with the server's title, and no chartsrv process in this installation's
  // data folder.
  EXPECT_FALSE(platform::find_window(sc::kTitre));
  EXPECT_FALSE(support::pid_programme("chartsrv", inst.donnees()));
  platform::Registry r;
  EXPECT_FALSE(r.exists(sc::kCle, sc::kSection, sc::kCode)) << "nothing written for an absent server";
}

}  // namespace
}  // namespace corvel::scenarios
