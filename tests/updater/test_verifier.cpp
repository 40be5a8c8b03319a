// `updater --verifier` as scripts run it: the outcome's text and exit code,
// the log saved in the current directory, and the password nowhere a user
// or another process could read it (log, standard error, process list).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <fstream>
#include <sstream>

#include "installation_updater.hpp"
#include "qt_application.hpp"
#include "updater/analyse.hpp"
#include "updater/verifier.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel;
using corvel::test::InstallationUpdater;
using corvel::test::ServeurFtp;

// The checks run the updater binary in a child process, so a core application is enough here.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

// A missing log reads as empty, which the check on the log below catches.
std::string lire(const fs::path& f) {
  std::ostringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

struct Sortie {
  // Stays -1 unless the process reports a code.
  int code = -1;
  std::string sortie, erreurs;
};

// The working directory is the installation's folder because the log is saved in the current
// directory.
Sortie verifier(const fs::path& ici) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(ici.string()));
  p.start(QStringLiteral(CORVEL_BIN_DIR "/updater"), {QStringLiteral("--verifier")});
  EXPECT_TRUE(p.waitForFinished(60000));
  return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

struct Cas {
  const char* nom;
  const char* descripteur;  // nullptr: none on the server
  const char* version;
  const char* possible;
  bool mauvais_mot_de_passe;
  // In the table, 0 means up to date or nothing offered, 10 an update available, 11 an update
  // impossible here, and 1 a failure.
  int code;
  const char* texte;  // in the standard output (success) or error
};

class Verifier : public ::testing::TestWithParam<Cas> {};

TEST_P(Verifier, PrintsTheOutcomeAndExitsWithItsCode) {
  const Cas& c = GetParam();
  InstallationUpdater inst;
  ServeurFtp serveur;
  if (c.descripteur) serveur.deposer("updater/fich.updater", c.descripteur);
  auto r = serveur.reglages();
  // The password actually sent is the wrong one, and it is what the leak check looks for.
  if (c.mauvais_mot_de_passe) r.mot_de_passe = "faux" + r.mot_de_passe;
  inst.reglages(r);
  inst.version(c.version, c.possible);

  const auto s = verifier(inst.ici());
  EXPECT_EQ(s.code, c.code) << s.sortie << s.erreurs;
  EXPECT_NE((c.code == 1 ? s.erreurs : s.sortie).find(c.texte), std::string::npos) << s.sortie << s.erreurs;
  const std::string journal = lire(inst.ici() / "journal_updater.txt");
  EXPECT_FALSE(journal.empty());
  // The password sent must appear in none of the log, standard output or standard error.
  for (const auto& texte : {journal, s.sortie, s.erreurs}) EXPECT_EQ(texte.find(r.mot_de_passe), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Verifier,
    ::testing::Values(
        Cas{"AJour", "Alvo v5\r\n", "Alvo v5", "NON", false, 0, "à jour"},
        Cas{"Disponible3G", "Alvo 3G v2\r\n", "Alvo 3G", "NON", false, 10, "Alvo 3G v2"},
        Cas{"DisponibleOui", "Alvo v6\n", "Alvo v5", "OUI", false, 10, "Alvo v6"},
        Cas{"Impossible", "Alvo v6\n", "Alvo v5", "NON", false, 11, "impossible"},
        Cas{"PasDeDescripteur", nullptr, "Alvo v5", "NON", false, 0, "Pas de mise à jour disponible"},
        Cas{"DescripteurVide", "", "Alvo v5", "NON", false, 1, "vide"},
        Cas{"DescripteurBinaire", "\x7f" "ELF\x02\x01\x01\x01\n", "Alvo v5", "NON", false, 1, "non valide"},
        Cas{"MauvaisMotDePasse", "Alvo v6\n", "Alvo v5", "OUI", true, 1, "Pas de connexion FTP"}),
    [](const auto& i) { return i.param.nom; });

TEST(VerifierInstallation, WithoutTheInstallationItFailsAndSaysWhy) {
  InstallationUpdater inst;
  // An empty ALVO folder value in the registry makes the check fail with exit code 1. Standard
  // error names ALVO DIR.
  inst.registre().write_string(platform::kKeyCorvel, shared::kSectionRacine, shared::kValeurDossierAlvo, "");
  const auto s = verifier(inst.ici());
  EXPECT_EQ(s.code, 1);
  EXPECT_NE(s.erreurs.find("ALVO DIR"), std::string::npos);
}

TEST(VerifierReglages, TheUserAndPasswordComeFromTheInstallationsDefaultsUnlessTheRegistryHasThem) {
  InstallationUpdater inst;
  ServeurFtp serveur;
  serveur.deposer("updater/fich.updater", "Alvo v5\n");
  inst.version("Alvo v5", "NON");
  const auto r = serveur.reglages();
  {
    // The defaults file in the ALVO folder carries the server's real credentials and 3-second
    // delays.
    std::ofstream f(inst.alvo() / updater::kFichierDefauts);
    f << "[Updater]\nServeur=127.0.0.1\nPort=" << r.port << "\nUtilisateur=" << r.utilisateur
      << "\nMotDePasse=" << r.mot_de_passe << "\nDelaiConnexion=3\nDelaiReponse=3\n";
  }
  // Code 0 because the installed "Alvo v5" matches the served descriptor.
  EXPECT_EQ(verifier(inst.ici()).code, 0);
  // The user's own value wins over the shipped default.
  inst.registre().write_string(platform::kKeyCorvel, updater::kSectionUpdater, "MotDePasse", "autre");
  const auto s = verifier(inst.ici());
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.erreurs.find("autre"), std::string::npos);
}

// The command line and environment of every process of the check, read
// while the download runs, never hold the password.
TEST(VerifierProcessus, ThePasswordIsInNoProcessArgumentsOrEnvironment) {
  InstallationUpdater inst;
  // Throttled, with about 1.5 MB to send, so the download lasts long enough to scan every process.
  ServeurFtp serveur({200000, 0, "", false});
  serveur.deposer("updater/fich.updater", "Alvo v6\n" + std::string(1500000, 'x'));
  inst.reglages(serveur.reglages());
  inst.version("Alvo v5", "NON");
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(inst.ici().string()));
  p.start(QStringLiteral(CORVEL_BIN_DIR "/updater"), {QStringLiteral("--verifier")});
  ASSERT_TRUE(p.waitForStarted());
  // The download is under way once the aside file exists.
  const fs::path aside = inst.ici() / "fich.updater.part";
  ASSERT_TRUE(QTest::qWaitFor([&] { return fs::exists(aside); }, 30000));
  int lus = 0;
  for (const auto& e : fs::directory_iterator("/proc")) {
    const std::string nom = e.path().filename().string();
    // Only numeric entries of /proc are processes.
    if (nom.find_first_not_of("0123456789") != std::string::npos) continue;
    for (const char* f : {"cmdline", "environ"}) {
      const std::string texte = lire(e.path() / f);
      // Files that cannot be read come back empty and are not counted.
      if (texte.empty()) continue;
      ++lus;
      EXPECT_EQ(texte.find(serveur.mot_de_passe()), std::string::npos) << e.path() / f;
    }
  }
  // More than two readable files show the scan actually inspected processes.
  EXPECT_GT(lus, 2);
  ASSERT_TRUE(p.waitForFinished(60000));
  // Code 11: v6 is offered to an installed v5 marked NON, as in the Impossible case above.
  EXPECT_EQ(p.exitCode(), 11);
  EXPECT_FALSE(fs::exists(aside));
}

}  // namespace
