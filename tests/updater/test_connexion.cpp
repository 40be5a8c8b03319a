// The connection sequence against a real FTP server (pyftpdlib on
// 127.0.0.1): every outcome, each failure logged with its stage's message,
// never with the password.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <fstream>
#include <functional>
#include <sstream>

#include "qt_application.hpp"
#include "serveur_ftp.hpp"
#include "temp_dir.hpp"
#include "updater/verification.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel::updater;
using corvel::test::OptionsServeur;
using corvel::test::ServeurFtp;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

class Enregistreur : public Observateur {
 public:
  void journal(int n, const std::string& detail) override {
    messages.push_back(n);
    details += detail + "\n";
  }
  void liste(const std::vector<std::string>& n) override { noms = n; }
  void progression(const Progression& p) override { suivi.push_back(p); }
  std::vector<int> messages;
  std::string details;
  std::vector<std::string> noms;
  std::vector<Progression> suivi;
};

std::string lire(const fs::path& f) {
  std::ostringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

constexpr const char* kDescripteurTexte = "Alvo 3G v7\r\nnotes\r\n";

struct Cas {
  const char* nom;
  OptionsServeur options;
  // Prepares the served folder and the settings.
  std::function<void(const ServeurFtp&, ReglagesFtp&)> preparer;
  IssueConnexion issue;
  std::vector<int> messages;
};

class Connexion : public ::testing::TestWithParam<Cas> {};

TEST_P(Connexion, GivesItsOutcomeAndLogsEachStage) {
  const Cas& c = GetParam();
  ServeurFtp serveur(c.options);
  auto reglages = serveur.reglages();
  c.preparer(serveur, reglages);
  TempDir local;
  // A descriptor left by an earlier check is replaced whole or not at all.
  const std::string ancien = "Alvo ancien\n";
  local.write(kDescripteur, ancien);

  Enregistreur o;
  ClientFtp client(reglages);
  EXPECT_EQ(connecter(client, reglages, local.path(), o), c.issue);
  EXPECT_EQ(o.messages, c.messages);
  EXPECT_EQ(o.details.find(serveur.mot_de_passe()), std::string::npos);
  EXPECT_FALSE(fs::exists(local.path() / "fich.updater.part"));
  const std::string attendu = c.issue == IssueConnexion::Telecharge ? lire(serveur.racine() / "updater" / kDescripteur)
                                                                    : ancien;
  EXPECT_EQ(lire(local.path() / kDescripteur), attendu);
  // A failure says why.
  if (c.issue == IssueConnexion::Echec) {
    EXPECT_NE(o.details.find_first_not_of('\n'), std::string::npos);
  }
}

void descripteur(const ServeurFtp& s, ReglagesFtp&) {
  s.deposer("updater/a.updater", "x");
  s.deposer("updater/notes.txt", "x");
  s.deposer("updater/fich.updater", kDescripteurTexte);
}

INSTANTIATE_TEST_SUITE_P(
    Cas, Connexion,
    ::testing::Values(
        // "fich.updater" listed after other names is found all the same.
        Cas{"DescripteurParmiDautres", {}, descripteur, IssueConnexion::Telecharge, {8, 10, 7}},
        Cas{"SansDescripteur", {},
            [](const ServeurFtp& s, ReglagesFtp&) { s.deposer("updater/autre.updater", "x"); },
            IssueConnexion::PasDeMiseAJour, {8, 10, 19}},
        Cas{"DossierVide", {}, [](const ServeurFtp&, ReglagesFtp&) {}, IssueConnexion::PasDeMiseAJour, {8, 10, 19}},
        Cas{"MauvaisMotDePasse", {},
            [](const ServeurFtp& s, ReglagesFtp& r) {
              descripteur(s, r);
              r.mot_de_passe += "x";
            },
            IssueConnexion::Echec, {1}},
        Cas{"AnonymeRefuse", {},
            [](const ServeurFtp& s, ReglagesFtp& r) {
              descripteur(s, r);
              r.utilisateur = "anonymous";
              r.mot_de_passe = "";
            },
            IssueConnexion::Echec, {1}},
        Cas{"DossierAbsent", {},
            [](const ServeurFtp& s, ReglagesFtp& r) {
              descripteur(s, r);
              r.dossier = "/absent";
            },
            IssueConnexion::Echec, {4}},
        Cas{"ServeurArrete", {},
            [](const ServeurFtp&, ReglagesFtp& r) { r.port = corvel::test::port_ferme(); },
            IssueConnexion::Echec, {1}},
        // A server that accepts and never answers is given up after the delay.
        Cas{"ServeurMuet", {0, 0, "", true}, [](const ServeurFtp&, ReglagesFtp&) {}, IssueConnexion::Echec, {1}},
        Cas{"SansServeurRegle", {},
            [](const ServeurFtp& s, ReglagesFtp& r) {
              descripteur(s, r);
              r.serveur.clear();
            },
            IssueConnexion::Echec, {1}},
        Cas{"ServeurNonValide", {},
            [](const ServeurFtp& s, ReglagesFtp& r) {
              descripteur(s, r);
              r.serveur = "127.0.0.1/../x@y";
            },
            IssueConnexion::Echec, {1}},
        // A transfer cut half-way leaves the earlier descriptor as it was.
        Cas{"TransfertCoupe", {0, 4000, "", false},
            [](const ServeurFtp& s, ReglagesFtp&) {
              s.deposer("updater/fich.updater", "Alvo 3G v8\n" + std::string(100000, 'z'));
            },
            IssueConnexion::Echec, {8, 10, 5}}),
    [](const auto& i) { return i.param.nom; });

TEST(Liste, TheMaskIsAppliedHereAndTheServerIsNeverAskedToGlob) {
  ServeurFtp serveur;
  for (const char* n : {"a.updater", "fich.updater", "b.txt", "updater", "c.updater.bak"}) serveur.deposer(std::string("updater/") + n, "x");
  auto r = serveur.reglages();
  ClientFtp client(r);
  client.connecter();
  client.verifier_dossier();
  auto noms = client.lister();
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<std::string>{"a.updater", "fich.updater"}));
}

TEST(Telechargement, ProgressStartsRunsAndEndsWithTheWholeSize) {
  // Throttled so that several progress events fall inside the transfer.
  ServeurFtp serveur({150000, 0, "", false});
  const std::string contenu = "Alvo 3G v9\n" + std::string(400000, 'p');
  serveur.deposer("updater/fich.updater", contenu);
  auto r = serveur.reglages();
  TempDir local;
  Enregistreur o;
  ClientFtp client(r);
  ASSERT_EQ(connecter(client, r, local.path(), o), IssueConnexion::Telecharge) << o.details;
  ASSERT_GE(o.suivi.size(), 3u);
  EXPECT_EQ(o.suivi.front().phase, Progression::Phase::Debut);
  EXPECT_EQ(o.suivi.front().recu, 0);
  EXPECT_EQ(o.suivi.back().phase, Progression::Phase::Fin);
  EXPECT_EQ(o.suivi.back().recu, std::int64_t(contenu.size()));
  bool en_cours = false;
  for (std::size_t i = 1; i < o.suivi.size(); ++i) {
    EXPECT_GE(o.suivi[i].recu, o.suivi[i - 1].recu);
    if (o.suivi[i].phase == Progression::Phase::Cours && o.suivi[i].recu > 0 &&
        o.suivi[i].recu < std::int64_t(contenu.size())) {
      en_cours = true;
      EXPECT_EQ(o.suivi[i].total, std::int64_t(contenu.size()));
      EXPECT_GT(o.suivi[i].secondes, 0.0);
    }
  }
  EXPECT_TRUE(en_cours);
  EXPECT_EQ(lire(local.path() / kDescripteur), contenu);
}

// Beyond the plain protocol: explicit TLS as a setting.
class Tls : public ::testing::Test {
 protected:
  TempDir certificats_;
  fs::path pem_ = corvel::test::certificat(certificats_.path());
};

// The login and the folder change go over TLS, the server's certificate
// checked. (pyftpdlib resets a TLS data connection whose handshake starts
// before the transfer command, as libcurl's does: the listing is not tried.)
TEST_F(Tls, TheLoginGoesOverTlsCheckedAgainstTheServersCertificate) {
  ServeurFtp serveur({0, 0, pem_.string(), false});
  auto r = serveur.reglages();
  r.tls = true;
  r.certificat = (certificats_.path() / "cert.pem").string();
  ClientFtp client(r);
  EXPECT_NO_THROW(client.connecter());
  EXPECT_NO_THROW(client.verifier_dossier());
}

TEST_F(Tls, AnUnknownCertificateOrPlainLoginIsRefused) {
  ServeurFtp serveur({0, 0, pem_.string(), false});
  serveur.deposer("updater/fich.updater", kDescripteurTexte);
  for (const bool tls : {true, false}) {
    auto r = serveur.reglages();
    r.tls = tls;  // with TLS, the system's authorities do not know the test's certificate
    TempDir local;
    Enregistreur o;
    ClientFtp client(r);
    EXPECT_EQ(connecter(client, r, local.path(), o), IssueConnexion::Echec) << tls;
    EXPECT_EQ(o.messages, std::vector<int>{1}) << tls;
  }
}

}  // namespace
