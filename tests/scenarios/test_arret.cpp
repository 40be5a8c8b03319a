// SIGTERM to the real alvo_exe (a shutdown, a kill from a terminal) runs the
// same close as the window's: centrale is ended, the settings and the boat's
// mark are saved.
#include <gtest/gtest.h>

#include <signal.h>

#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/ini_file.hpp"
#include "platform/table.hpp"
#include "programme.hpp"

namespace corvel::scenarios {
namespace {

namespace fs = std::filesystem;

constexpr int kAttenteMs = 60000;  // bound of a condition wait, never a pause

int lignes(const fs::path& table) {
  try {
    return platform::Table::open(table).record_count();
  } catch (const platform::TableError&) {
    return -1;  // not there yet, or being written
  }
}

TEST(Tx25Arret, SigtermRunsTheCloseCentraleEndsAndTheSettingsAreWritten) {
  support::Installation inst;
  inst.gps1(true);
  auto alvo = inst.programme("alvo_exe");
  ASSERT_TRUE(alvo->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(support::attendre(
      [] { return platform::find_window("alvo_exe") && platform::find_window("centrale"); }, kAttenteMs))
      << alvo->erreurs();
  // Started for good: the first cycle wrote its history row.
  ASSERT_TRUE(support::attendre([&] { return lignes(inst.table("historique.db")) >= 1; }, kAttenteMs));
  const auto centrale = support::pid_programme("centrale", inst.donnees());
  ASSERT_TRUE(centrale);
  const fs::path sponsor = inst.donnees() / "sponsor.ini";
  fs::remove(sponsor);

  ASSERT_TRUE(alvo->signaler(SIGTERM));
  ASSERT_TRUE(alvo->attendre_fin(kAttenteMs));
  EXPECT_EQ(alvo->statut_sortie(), QProcess::NormalExit);
  EXPECT_EQ(alvo->code_sortie(), 0) << alvo->erreurs();
  EXPECT_TRUE(support::attendre([] { return !platform::find_window("centrale"); }, kAttenteMs));
  EXPECT_TRUE(support::attendre([&] { return !support::pid_programme("centrale", inst.donnees()); }, kAttenteMs));

  ASSERT_TRUE(fs::exists(sponsor));
  platform::IniFile ini(sponsor);
  EXPECT_NE(ini.read_string("Sponsor", "Nbrfenetres", "absent"), "absent");
  EXPECT_NE(ini.read_string("Configuration", "Pilote", "absent"), "absent");
  // The boat is left on the chart as a layer-9 mark.
  auto marques = platform::Table::open(inst.table("mark.db"));
  ASSERT_TRUE(marques.locate("Nom_court", std::string("Sans nom")));
  EXPECT_EQ(marques.as_float("Calques"), 9);
}

}  // namespace
}  // namespace corvel::scenarios
