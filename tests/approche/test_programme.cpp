// The real program on the bus in a laid-out installation: it ends at once
// without its token or without "bd/mark.db"; started with the token it
// answers under "Vevizode", redraws on 1124 (the reference columns of the
// target in view are written to "ais.db") and ends on WM_CLOSE.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "attente.hpp"
#include "banc.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "qt_application.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::approche::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QCoreApplication>);

const t_position kNavire{47.65, -3.43};
constexpr double kT0 = 46000.5;

TEST(Programme, EndsAtOnceWithoutTokenOrMarks) {
  support::Installation inst(support::Installation::Contenu::Vide);
  {
    auto p = inst.programme("Vevizode");
    ASSERT_TRUE(p->demarrer({QStringLiteral("k3rt8w2q")}));  // no bd/mark.db
    ASSERT_TRUE(p->attendre_fin(20000)) << p->erreurs();
    EXPECT_EQ(p->code_sortie(), 0);
  }
  Banc b(inst.donnees());
  for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("5207716"), QStringLiteral("2")}}) {
    auto p = inst.programme("Vevizode");
    ASSERT_TRUE(p->demarrer(args));
    ASSERT_TRUE(p->attendre_fin(20000)) << p->erreurs();
    EXPECT_EQ(p->code_sortie(), 0);
  }
  EXPECT_FALSE(platform::find_window(contrats::kTitreVevizode));
}

TEST(Programme, RedrawsOn1124AndClosesOnWmClose) {
  support::Installation inst(support::Installation::Contenu::Vide);
  Banc b(inst.donnees());
  // A waypoint 2 nm ahead gives the Auto scale 6 nm: the target 1 nm away is in view.
  b.route(kNavire, 0, 5.0, "Glenan", decaler(kNavire, 0, 2.0), kT0);
  const auto p1 = decaler(kNavire, 20, 1.0);
  b.marque("MMSI 227006760", p1, 8);
  auto p = inst.programme("Vevizode");
  ASSERT_TRUE(p->demarrer({QStringLiteral("k3rt8w2q"), QStringLiteral("2")}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window(contrats::kTitreVevizode); })) << p->erreurs();
  // The target is heard only now: the first redraw of the window saw no row.
  b.vessel("MMSI 227006760", p1, 20.0, 1.0, kT0);
  EXPECT_FALSE(b.relev_dth("MMSI 227006760"));
  ASSERT_TRUE(platform::post_message(contrats::kTitreVevizode, contrats::vers_vevizode::kRedessiner));
  EXPECT_TRUE(support::attendre([&] { return b.relev_dth("MMSI 227006760").has_value(); })) << p->erreurs();
  EXPECT_EQ(b.relev_dth("MMSI 227006760"), shared::DateTime(kT0).to_table_text());
  // A report 61 s later: only a redraw after it moves the reference there.
  const std::string suivante = shared::DateTime(kT0 + 61.0 / 86400.0).to_table_text();
  b.vessel("MMSI 227006760", p1, 20.3, 0.95, kT0 + 61.0 / 86400.0);
  ASSERT_TRUE(platform::post_message(contrats::kTitreVevizode, contrats::vers_vevizode::kRedessiner));
  EXPECT_TRUE(support::attendre([&] { return b.relev_dth("MMSI 227006760") == suivante; })) << p->erreurs();

  ASSERT_TRUE(platform::post_message(contrats::kTitreVevizode, platform::WM_CLOSE));
  ASSERT_TRUE(p->attendre_fin(20000)) << p->erreurs();
  EXPECT_EQ(p->code_sortie(), 0);
  EXPECT_FALSE(platform::find_window(contrats::kTitreVevizode));
}

TEST(Programme, StartedAgainRightAfterTheCloseTakesOver) {
  // alvo_exe posts WM_CLOSE to the display then starts a new one at once.
  support::Installation inst(support::Installation::Contenu::Vide);
  Banc b(inst.donnees());
  auto ancien = inst.programme("Vevizode");
  ASSERT_TRUE(ancien->demarrer({QStringLiteral("k3rt8w2q"), QStringLiteral("2")}));
  ASSERT_TRUE(support::attendre([] { return platform::find_window(contrats::kTitreVevizode); })) << ancien->erreurs();
  ASSERT_TRUE(platform::post_message(contrats::kTitreVevizode, platform::WM_CLOSE));
  auto nouveau = inst.programme("Vevizode");
  ASSERT_TRUE(nouveau->demarrer({QStringLiteral("k3rt8w2q"), QStringLiteral("2")}));
  ASSERT_TRUE(ancien->attendre_fin(20000));
  EXPECT_TRUE(support::attendre([] { return platform::find_window(contrats::kTitreVevizode); }));
  EXPECT_TRUE(nouveau->tourne()) << nouveau->erreurs();
  ASSERT_TRUE(platform::post_message(contrats::kTitreVevizode, platform::WM_CLOSE));
  EXPECT_TRUE(nouveau->attendre_fin(20000));
  EXPECT_EQ(nouveau->code_sortie(), 0) << nouveau->erreurs();
}

}  // namespace
}  // namespace corvel::approche::test
