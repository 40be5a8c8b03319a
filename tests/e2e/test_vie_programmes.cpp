// The life of the suite's programs as real processes: a termination signal
// runs each program's own close sequence instead of killing it mid-write.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "qt_application.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::e2e {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

namespace fs = std::filesystem;
namespace c = contrats;
using support::Ecoute;
using support::Installation;
using support::Programme;
using support::attendre;

constexpr int kAttenteMs = 60000;  // bound of a condition wait, never a pause
constexpr std::string_view kJetonAlvo = "71402563";
constexpr std::string_view kJetonRepetiteurs = "5207716";

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// A program of the build started in the installation and on the bus under `titre`.
std::unique_ptr<Programme> lancer(const Installation& inst, const std::string& nom, const QStringList& arguments,
                                  std::string_view titre) {
  auto p = inst.programme(nom);
  EXPECT_TRUE(p->demarrer(arguments)) << nom;
  const std::string t(titre);
  EXPECT_TRUE(attendre([&] { return !p->tourne() || platform::find_window(t); }, kAttenteMs)) << p->erreurs();
  EXPECT_TRUE(p->tourne()) << nom << " : " << p->erreurs();
  return p;
}

// SIGTERM: the program ends by itself (status 0, not killed by the signal)
// and its title is free.
void terminer(Programme& p, std::string_view titre) {
  ASSERT_TRUE(p.signaler(SIGTERM));
  ASSERT_TRUE(p.attendre_fin(kAttenteMs)) << p.erreurs();
  EXPECT_EQ(p.statut_sortie(), QProcess::NormalExit) << p.erreurs();
  EXPECT_EQ(p.code_sortie(), 0) << p.erreurs();
  EXPECT_FALSE(platform::find_window(titre));
}

// The session rows of connexion.DB; -1 while it cannot be read.
int lignes_connexion(const Installation& inst) {
  try {
    return platform::Table::open(inst.table("connexion.db")).record_count();
  } catch (const platform::TableError&) {
    return -1;
  }
}

// Rows of connexion.DB whose end ("Fin") is still empty.
int sessions_ouvertes(const Installation& inst) {
  try {
    auto t = platform::Table::open(inst.table("connexion.db"));
    int n = 0;
    for (t.first(); !t.eof(); t.next()) n += t.is_null("Fin");
    return n;
  } catch (const platform::TableError&) {
    return -1;
  }
}

TEST(Sigterm, AlvoRunsItsCloseAndTellsCentraleToEnd) {
  Installation inst;
  auto alvo = lancer(inst, "alvo_exe", {q(kJetonAlvo)}, c::kTitreAlvo);
  ASSERT_TRUE(attendre([] { return platform::find_window(c::kTitreCentrale); }, kAttenteMs)) << alvo->erreurs();
  terminer(*alvo, c::kTitreAlvo);
  EXPECT_TRUE(attendre([&] { return !support::pid_programme("centrale", inst.donnees()); }, kAttenteMs));
}

TEST(Sigterm, CentraleEndsEvenWhileAlvoRunsThoughItsWindowRefusesToClose) {
  Installation inst(Installation::Contenu::Vide, Installation::Programmes::HorsPath);
  // alvo_exe on the bus: the window's close alone would only hide it.
  platform::BusEndpoint alvo;
  alvo.register_title(c::kTitreAlvo);
  alvo.set_ready(true);
  auto centrale = lancer(inst, "centrale", {QStringLiteral("Centrale")}, c::kTitreCentrale);
  terminer(*centrale, c::kTitreCentrale);
}

TEST(Sigterm, RepetiteursGivesTheWidthBackAndEndsItsSessionRow) {
  Installation inst(Installation::Contenu::Vide, Installation::Programmes::HorsPath);
  Ecoute alvo(std::string(c::kTitreAlvo), inst.environnement());
  ASSERT_TRUE(alvo.demarree());
  auto p = lancer(inst, "repetiteurs", {q(kJetonRepetiteurs)}, c::kTitreRepetiteurs);
  ASSERT_TRUE(attendre([&] { return sessions_ouvertes(inst) == 1; })) << p->erreurs();
  const int dispositions = alvo.compte(c::vers_alvo::kDisposition);
  terminer(*p, c::kTitreRepetiteurs);
  EXPECT_EQ(sessions_ouvertes(inst), 0);
  EXPECT_EQ(lignes_connexion(inst), 1);
  // The last width told to alvo_exe is the whole screen.
  const int ecran = QGuiApplication::primaryScreen()->geometry().width();
  EXPECT_TRUE(attendre([&] { return alvo.compte(c::vers_alvo::kDisposition) > dispositions; }));
  ASSERT_FALSE(alvo.recus().empty());
  EXPECT_EQ(alvo.recus().back(), (Ecoute::Message{c::vers_alvo::kDisposition, 0, ecran}));
}

TEST(Sigterm, ChartsrvKeepsItsWindowPlaceForTheNextStart) {
  namespace sc = c::serveur_carte;
  Installation inst(Installation::Contenu::Vide, Installation::Programmes::HorsPath);
  const auto place = [&] {
    return platform::Registry(inst.registre()).read_integer(sc::kCle, sc::kSection, sc::kDLeft, -1);
  };
  ASSERT_EQ(place(), -1);
  auto p = lancer(inst, "chartsrv", {}, sc::kTitre);
  terminer(*p, sc::kTitre);
  EXPECT_NE(place(), -1);
}

TEST(Sigterm, VevizodeAndAlvoGribEndThroughTheirClose) {
  struct Cas {
    const char* nom;
    QStringList arguments;
    std::string_view titre;
  };
  Installation inst;
  for (const auto& cas : {Cas{"Vevizode", {QStringLiteral("k3rt8w2q"), QStringLiteral("2")}, c::kTitreVevizode},
                          Cas{"AlvoGrib", {}, c::kTitreGrib}}) {
    SCOPED_TRACE(cas.nom);
    auto p = lancer(inst, cas.nom, cas.arguments, cas.titre);
    terminer(*p, cas.titre);
  }
}

}  // namespace
}  // namespace corvel::e2e
