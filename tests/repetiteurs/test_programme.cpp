// The real `repetiteurs` on the bus: it starts only with its token, docks and
// tells "alvo_exe" its width, takes 1228 and closes on 1133, giving the main
// window back the whole screen and closing its session row; the I/O box's
// alarms reach alvo_exe with no window of the box open.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "banc.hpp"
#include "platform/bus_client.hpp"
#include "qt_application.hpp"
#include "programme.hpp"
#include "repetiteurs/boitier_es.hpp"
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

// The box's alarm inputs reach alvo_exe while the strip runs, though nobody
// opens "Panneau de commandes": the box is a pseudo-terminal, alvo_exe a
// second process listening on the bus.
TEST_F(Programme, LesAlarmesDuBoitierArriventAAlvoSansLePanneauDeCommandes) {
  auto& boitier = banc_.installation().port(5);
  {
    auto t = ouvrir_pcmar(banc_.installation().table("PCMAR.db"));
    t.edit();
    t.set_string("Com", "COM5");
    t.post();
  }
  support::Ecoute alvo(std::string(contrats::kTitreAlvo), banc_.installation().environnement());
  ASSERT_TRUE(alvo.demarree());
  p_ = banc_.installation().programme("repetiteurs");
  ASSERT_TRUE(p_->demarrer({QString::fromUtf8(kJetonNormal.data(), static_cast<qsizetype>(kJetonNormal.size()))}));

  std::string lu;
  const auto recu = [&](const std::string& texte) {
    return attendre([&] {
      boitier.read_into(lu);
      const auto i = lu.find(texte);
      if (i == std::string::npos) return false;
      lu.erase(0, i + texte.size());
      return true;
    });
  };
  const auto alarmes = [&] {
    std::vector<support::Ecoute::Message> r;
    for (const auto& m : alvo.recus())
      if (m.msg == contrats::vers_alvo::kAlarmeBoitier) r.push_back(m);
    return r;
  };
  using M = support::Ecoute::Message;
  ASSERT_TRUE(recu("I0\r\n"));
  ASSERT_TRUE(boitier.write("I00005#"));  // inputs 1 and 3 on
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 2; }));
  EXPECT_EQ(alarmes(), (std::vector<M>{{1327, 1, 1}, {1327, 3, 1}}));
  ASSERT_TRUE(recu("I0\r\n"));
  ASSERT_TRUE(boitier.write("I00004#"));  // input 1 off
  ASSERT_TRUE(attendre([&] { return alarmes().size() == 3; }));
  EXPECT_EQ(alarmes().back(), (M{1327, 1, 0}));
  EXPECT_TRUE(p_->tourne());
}

}  // namespace
}  // namespace corvel::repetiteurs::test
