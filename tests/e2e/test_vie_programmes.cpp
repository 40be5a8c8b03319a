// The life of the suite's programs as real processes: a termination signal
// runs each program's own close sequence instead of killing it mid-write,
// and no companion outlives alvo_exe, however it ended.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>

#include <signal.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// The companions of alvo_exe that are still running in the installation.
std::vector<std::string> compagnons_vivants(const Installation& inst) {
  std::vector<std::string> v;
  for (const char* nom : {"centrale", "repetiteurs", "Vevizode", "chartsrv", "AlvoGrib"})
    if (support::pid_programme(nom, inst.donnees())) v.emplace_back(nom);
  return v;
}

TEST(AlvoTue, NoCompanionOutlivesItAndTheSessionRowsAreClosed) {
  constexpr qint64 kBorneMs = 5000;
  Installation inst;
  auto alvo = lancer(inst, "alvo_exe", {q(kJetonAlvo)}, c::kTitreAlvo);
  // centrale and the strip come with the session; the approach display on
  // the strip's 1124; the chart server and the GRIB viewer as a user's
  // commands start them.
  ASSERT_TRUE(attendre([] { return platform::find_window(c::kTitreCentrale) && platform::find_window(c::kTitreRepetiteurs); },
                       kAttenteMs))
      << alvo->erreurs();
  const int ecran = QGuiApplication::primaryScreen()->geometry().width();
  // Asked again only while none is starting: alvo_exe takes messages once
  // its own start has ended.
  ASSERT_TRUE(attendre(
      [&] {
        if (!support::pid_programme("Vevizode", inst.donnees()))
          platform::post_message(c::kTitreAlvo, c::vers_alvo::kDisposition, 1, ecran - 360);
        return platform::find_window(c::kTitreVevizode);
      },
      kAttenteMs))
      << alvo->erreurs();
  auto serveur = lancer(inst, "chartsrv", {}, c::serveur_carte::kTitre);
  auto grib = lancer(inst, "AlvoGrib", {}, c::kTitreGrib);
  ASSERT_EQ(compagnons_vivants(inst).size(), 5u);
  ASSERT_TRUE(attendre([&] { return sessions_ouvertes(inst) == 1; })) << "the strip opened its session row";

  ASSERT_TRUE(alvo->signaler(SIGKILL));
  QElapsedTimer depuis;
  depuis.start();
  // When each one ended, for the report.
  std::map<std::string, qint64> fins;
  ASSERT_TRUE(attendre(
      [&] {
        const auto vivants = compagnons_vivants(inst);
        for (const char* nom : {"centrale", "repetiteurs", "Vevizode", "chartsrv", "AlvoGrib"})
          if (std::find(vivants.begin(), vivants.end(), nom) == vivants.end()) fins.emplace(nom, depuis.elapsed());
        return vivants.empty();
      },
      kAttenteMs))
      << ::testing::PrintToString(compagnons_vivants(inst));
  EXPECT_LE(depuis.elapsed(), kBorneMs) << ::testing::PrintToString(fins);
  EXPECT_EQ(sessions_ouvertes(inst), 0) << "the strip ended its session row (\"Fin\")";
  EXPECT_GE(lignes_connexion(inst), 1);
  // Each ended by its own close, not by a crash.
  for (auto* p : {serveur.get(), grib.get()}) {
    EXPECT_EQ(p->statut_sortie(), QProcess::NormalExit) << p->erreurs();
    EXPECT_EQ(p->code_sortie(), 0) << p->erreurs();
  }
}

}  // namespace
}  // namespace corvel::e2e
