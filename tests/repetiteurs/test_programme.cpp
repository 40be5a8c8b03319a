// The real `repetiteurs` on the bus: it starts only with its token, docks and
// tells "alvo_exe" its width, takes 1228 and closes on 1133, giving the main
// window back the whole screen and closing its session row.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "banc.hpp"
#include "platform/bus_client.hpp"
#include "qt_application.hpp"
#include "repetiteurs/jetons.hpp"

namespace corvel::repetiteurs::test {
namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

namespace vr = contrats::vers_repetiteurs;
using support::attendre;

class Programme : public ::testing::Test {
 protected:
  void TearDown() override {
    if (HasFailure() && p_) std::cerr << "repetiteurs :\n" << p_->erreurs() << "\n";
  }
  Banc banc_;
  std::unique_ptr<support::Programme> p_;
};

TEST_F(Programme, SansSonJetonIlSArreteAussitot) {
  for (const QStringList& args : {QStringList{}, QStringList{"71402563"}, QStringList{"5207716x"}}) {
    p_ = banc_.installation().programme("repetiteurs");
    ASSERT_TRUE(p_->demarrer(args));
    ASSERT_TRUE(p_->attendre_fin(20000)) << args.join(' ').toStdString();
    EXPECT_EQ(p_->code_sortie(), 0);
    EXPECT_FALSE(platform::find_window(contrats::kTitreRepetiteurs));
    EXPECT_FALSE(std::filesystem::exists(banc_.installation().table("connexion.db")));
  }
}

TEST_F(Programme, SeDockeRafraichitEtRendLaLargeurEnFermant) {
  AlvoStandIn alvo;
  banc_.sponsor().write_string("Journal", "nom", "Aurore");
  banc_.sponsor().write_integer("Journal", "Index", 7);
  // The offscreen screen of the child is the one this process sees.
  const QSize ecran = QGuiApplication::primaryScreen()->geometry().size();
  banc_.choix("Aurore", ecran.width(), {"Sondeur"});
  banc_.historique("Aurore", 5, {{"Sondeur", -12.0}});
  p_ = banc_.installation().programme("repetiteurs");
  ASSERT_TRUE(p_->demarrer({QString::fromUtf8(kJetonNormal.data(), static_cast<qsizetype>(kJetonNormal.size()))}));
  ASSERT_TRUE(attendre([] { return platform::find_window(contrats::kTitreRepetiteurs); }));
  // Folded first, then the page: one gauge, one column, the main window
  // ending where the gauges begin.
  const int attendue = ecran.width() - 232 - 60 - 5;
  EXPECT_TRUE(attendre([&] {
    const auto l = alvo.derniere_largeur();
    return l && l->lparam == attendue;
  }));
  EXPECT_EQ(alvo.de(contrats::vers_alvo::kDisposition).front().lparam, ecran.width() - 60);
  EXPECT_TRUE(platform::send_message(contrats::kTitreRepetiteurs, vr::kRafraichirJauges).value_or(0) == 1);

  alvo.oublier();
  ASSERT_TRUE(platform::post_message(contrats::kTitreRepetiteurs, vr::kFermer));
  ASSERT_TRUE(p_->attendre_fin(20000));
  EXPECT_EQ(p_->code_sortie(), 0);
  EXPECT_TRUE(attendre([&] {
    const auto l = alvo.derniere_largeur();
    return l && l->lparam == ecran.width();
  }));
  EXPECT_EQ(banc_.sponsor().read_integer("Journal", "Index", -1), 7);
  auto t = platform::Table::open(banc_.installation().table("connexion.db"));
  ASSERT_EQ(t.record_count(), 1);
  t.first();
  EXPECT_EQ(t.as_string("Utilisateur"), "Aurore");
  EXPECT_FALSE(t.is_null("Fin"));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
