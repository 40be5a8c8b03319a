// The strip beside the real alvo_exe in a demo installation: alvo_exe starts
// it with the normal token in the data folder, it answers 1228, and closing
// alvo_exe closes it.
#include <QApplication>

#include <signal.h>

#include <fstream>
#include <iterator>

#include "platform/bus_client.hpp"
#include "programme.hpp"
#include "qt_application.hpp"
#include "banc.hpp"
#include "platform/ini_file.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "repetiteurs/capteurs.hpp"
#include "repetiteurs/echelles.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"
#include "shared/rounding.hpp"

#include <QProcess>
#include <cmath>

namespace corvel::repetiteurs::test {
namespace {

// Runs the real alvo_exe from a demo installation. In the first test alvo_exe is on the PATH and
// launches the strip itself; the test checks the strip's command line, a refresh answer and a
// session table, then closes alvo_exe and waits for the strip to go. In the second test this
// process registers as the strip on the bus and passes each message to a Tvoile. After alvo_exe's
// first refresh, the gauge texts are compared with the boat's last history row, read through the
// sqlite3 command-line program.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

using support::attendre;

// Linux keeps a process's arguments in /proc as NUL-separated strings; turning each NUL into a
// space lets one find cover the whole line. A process that is gone gives an empty string.
std::string ligne_de_commande(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
  std::string s{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  for (auto& c : s)
    if (c == '\0') c = ' ';
  return s;
}

TEST(AvecAlvo, AlvoDemarreLeBandeauEtLeFermeEnPartant) {
  support::Installation inst(support::Installation::Contenu::Demo, support::Installation::Programmes::SurPath);
  auto alvo = inst.programme("alvo_exe");
  ASSERT_TRUE(alvo->demarrer({QStringLiteral("71402563")}));
  ASSERT_TRUE(attendre([] { return platform::find_window(contrats::kTitreAlvo); })) << alvo->erreurs();
  ASSERT_TRUE(attendre([] { return platform::find_window(contrats::kTitreRepetiteurs); })) << alvo->erreurs();
  // Looked up by program name within this installation's data folder.
  const auto pid = support::pid_programme("repetiteurs", inst.donnees());
  ASSERT_TRUE(pid.has_value());
  EXPECT_NE(ligne_de_commande(*pid).find("5207716"), std::string::npos) << ligne_de_commande(*pid);
  // The strip read its page and answers a refresh as alvo_exe posts it after each cycle.
  EXPECT_EQ(platform::send_message(contrats::kTitreRepetiteurs, contrats::vers_repetiteurs::kRafraichirJauges), 1);
  // A session row for the boat alvo_exe named in sponsor.ini.
  EXPECT_TRUE(attendre([&] { return std::filesystem::exists(inst.table("connexion.db")); }));

  // alvo_exe takes messages once its start has ended, which may come after
  // the strip is up: the close is posted again until it is taken.
  EXPECT_TRUE(attendre([] {
    // Posts again on each poll while alvo_exe's window is still on the bus; the wait ends only
    // when the strip's title has gone.
    if (platform::find_window(contrats::kTitreAlvo)) platform::post_message(contrats::kTitreAlvo, platform::WM_CLOSE);
    return !platform::find_window(contrats::kTitreRepetiteurs);
  }));
  EXPECT_TRUE(alvo->attendre_fin(30000)) << alvo->erreurs();
  // Kills any strip still running, so that no process outlives the test.
  if (auto p = support::pid_programme("repetiteurs", inst.donnees())) ::kill(*p, SIGKILL);
}

}  // namespace
}  // namespace corvel::repetiteurs::test

namespace corvel::repetiteurs::test {
namespace {

// Default sqlite3 output separates columns with '|', and trimming removes the final newline; it
// returns an empty string if the program fails or takes more than 20 s.
std::string sqlite(const fs::path& base, const std::string& requete) {
  QProcess p;
  p.start(QStringLiteral("sqlite3"), {QString::fromStdString(base.string()), QString::fromStdString(requete)});
  p.waitForFinished(20000);
  return p.readAllStandardOutput().trimmed().toStdString();
}

TEST(AvecAlvo, ApresUnCycleLesJaugesMontrentLaDerniereLigne) {
  support::Installation inst(support::Installation::Contenu::Demo, support::Installation::Programmes::HorsPath);
  platform::IniFile sponsor(inst.donnees() / "sponsor.ini");
  sponsor.write_integer("Journal", "Index", 7);
  // This is the boat whose rows the history and capteurs tables are keyed by.
  const std::string navire = sponsor.read_string("Journal", "nom", "Sans nom");
  {
    // The block closes the table before Tvoile reads capteurs.db.
    auto t = platform::Table::open_or_create(inst.table("capteurs.db"), schema_capteurs());
    t.append();
    t.set_string("Identification", navire);
    t.set_float("Ecran", 1280);
    for (auto c : {"Cap_fond", "Vitesse_fond", "Sondeur"}) t.set_boolean(c, true);
    t.post();
  }
  // This process is the strip: alvo_exe finds "Repetiteurs" and tells it.
  Tvoile voile(OptionsVoile{inst.donnees(), Mode::Normal, {1280, 800}});
  platform::BusEndpoint endpoint;
  endpoint.register_title(contrats::kTitreRepetiteurs);
  int rafraichissements = 0;
  // Counts refresh messages and hands every message to the window, returning the window's answer
  // to the sender.
  endpoint.set_handler([&](const platform::BusMessage& m) {
    if (m.msg == contrats::vers_repetiteurs::kRafraichirJauges) ++rafraichissements;
    return voile.message(m);
  });
  voile.show();
  // Set ready only after show, so no message reaches a window that is not yet shown.
  endpoint.set_ready(true);

  auto alvo = inst.programme("alvo_exe");
  ASSERT_TRUE(alvo->demarrer({QStringLiteral("71402563")}));
  const auto historique = inst.table("historique.db");
  // Up to 90 s, since alvo_exe must start and run a cycle before the first refresh.
  ASSERT_TRUE(attendre([&] { return rafraichissements > 0 && fs::exists(historique); }, 90000)) << alvo->erreurs();
  // The table name is not fixed, so it is taken from sqlite_master.
  const std::string table = sqlite(historique, "SELECT name FROM sqlite_master WHERE type='table'");
  // rowid DESC LIMIT 1 picks the row appended last for this boat.
  const std::string ligne = sqlite(historique, "SELECT sondeur, vitesse_fond, cap_fond FROM \"" + table +
                                                   "\" WHERE Identification='" + navire +
                                                   "' ORDER BY rowid DESC LIMIT 1");
  const auto champs = QString::fromStdString(ligne).split('|');
  ASSERT_EQ(champs.size(), 3) << ligne;
  // An empty field is a NULL column, so that gauge is not checked.
  const auto nombre = [](const QString& s) { return s.isEmpty() ? std::optional<double>() : s.toDouble(); };
  const auto sondeur = nombre(champs[0]), vitesse = nombre(champs[1]), cap = nombre(champs[2]);
  if (sondeur) {
    // The depth shows as its absolute value with " m", so a value of -12.5 is shown as the text
    // for 12.5 followed by " m".
    EXPECT_EQ(voile.vue("Sondeur")->texte().toStdString(), texte_nombre(std::fabs(*sondeur)) + " m");
  }
  if (vitesse) {
    EXPECT_EQ(voile.vue("Vitesse_fond")->texte().toStdString(), texte_nombre(*vitesse));
  }
  if (cap) {
    // The angle is rounded half to even and then taken modulo 360, so a value of 359.5 from
    // angle_vent rounds to 360 and shows as "0 °".
    EXPECT_EQ(voile.vue("Cap_fond")->texte(),
              QString::number(shared::round_half_even_int(angle_vent(*cap)) % 360) + QStringLiteral(" \u00B0"));
  }
  // At least one of the three must be present, or the test checked nothing.
  EXPECT_TRUE(sondeur || vitesse || cap) << "the row holds none of the three";

  ASSERT_TRUE(platform::post_message(contrats::kTitreAlvo, platform::WM_CLOSE));
  EXPECT_TRUE(alvo->attendre_fin(30000));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
