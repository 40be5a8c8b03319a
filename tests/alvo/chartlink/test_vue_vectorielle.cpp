// TVueVectorielle against the real chartsrv (first use, drawing, corners,
// a server killed and restarted, the close request) and against a fake
// server on the bus that takes requests and never answers.
#include <gtest/gtest.h>
#include <signal.h>

#include <QGuiApplication>

#include "alvo/chartlink/vue_vectorielle.hpp"
#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "qt_application.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace {

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

namespace sc = corvel::contrats::serveur_carte;
using corvel::alvo::chartlink::LiensVue;
using corvel::alvo::chartlink::TVueVectorielle;
using corvel::support::attendre;

constexpr corvel::contrats::t_position kBouee{38.9418108, -76.4261103};

class Client : public testing::Test {
 protected:
  Client() : installation_(corvel::support::Installation::Contenu::Vide), registre_() {
    registre_.write_string(sc::kCle, "", sc::kCheminCartouche,
                           (std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    LiensVue l;
    l.registre = &registre_;
    l.dossier = installation_.donnees();
    l.navire = [this] { return navire_; };
    l.route_fond = [] { return 90.4; };
    l.bornes_image = [] { return QRect(0, 0, 640, 480); };
    l.lancer = [this] {
      auto r = corvel::platform::start_program("chartsrv.exe", installation_.donnees());
      pid_ = r.pid;
      ++lancements_;
      return r;
    };
    vue_ = std::make_unique<TVueVectorielle>(std::move(l));
    vue_->crochets.image = [this](const QImage&) { ++images_; };
    vue_->crochets.coins = [this] { ++coins_; };
    vue_->crochets.information = [this] { ++informations_; };
  }
  ~Client() override {
    if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), SIGKILL);
  }
  std::string lire(std::string_view nom) { return registre_.read_string(sc::kCle, sc::kSection, nom, "?"); }

  corvel::support::Installation installation_;
  corvel::platform::Registry registre_;
  corvel::contrats::t_position navire_ = kBouee;
  std::unique_ptr<TVueVectorielle> vue_;
  qint64 pid_ = 0;
  int lancements_ = 0, images_ = 0, coins_ = 0, informations_ = 0;
};

}  // namespace

TEST_F(Client, PositionsEnCentmillioniemesArrondies) {
  struct Cas {
    double lat, lon;
    const char *texte_lat, *texte_lon;
  };
  for (const Cas c : {Cas{-0.000004, 47.5, "0", "4750000"}, {47.12345, -3.000005, "4712345", "-300000"},
                      {-12.3456789, 0.0, "-1234568", "0"}}) {
    vue_->envoyer_requete("1", "1", false, {c.lat, c.lon});
    EXPECT_EQ(lire(sc::kLatitude), c.texte_lat);
    EXPECT_EQ(lire(sc::kLongitude), c.texte_lon);
    EXPECT_EQ(lire(sc::kCode), "1");
    EXPECT_EQ(lire(sc::kRetour), "0");
  }
  // No server: other requests write nothing and start it through afficher_vue.
  registre_.write_string(sc::kCle, sc::kSection, sc::kCode, "x");
  vue_->crochets.signaler = [](const std::string&) {};
  vue_->demander_fermeture();
  EXPECT_EQ(lire(sc::kCode), "x") << "closing with no server sends nothing";
  EXPECT_EQ(lancements_, 0);
}

TEST_F(Client, PremierUsageDessineAutourDuNavirePuisCoins) {
  ASSERT_FALSE(vue_->serveur_present());
  // An information click first: the server starts, answers "1", and the
  // chart is drawn around the ship; the click itself is lost.
  vue_->envoyer_requete("11", "3", true, {38.95, -76.43});
  ASSERT_EQ(lancements_, 1);
  ASSERT_TRUE(attendre([this] { return images_ >= 1 && coins_ >= 1; }));
  EXPECT_EQ(vue_->image().size(), QSize(640, 480));
  EXPECT_EQ(lire(sc::kLatitude), "3894181");
  EXPECT_FALSE(vue_->Timer1().isActive());
  EXPECT_FALSE(vue_->chien_de_garde().isActive());
  // Corners of the drawn view around the ship, truncated.
  EXPECT_GT(std::stol(lire(sc::kHlat)), 3894181);
  EXPECT_LT(std::stol(lire(sc::kBlat)), 3894181);
}

TEST_F(Client, ServeurTueParPidEstRelance) {
  vue_->afficher_vue(0, 0, kBouee, 480, 640);
  ASSERT_TRUE(attendre([this] { return images_ >= 1; }));
  ASSERT_GT(pid_, 0);
  ASSERT_EQ(::kill(static_cast<pid_t>(pid_), SIGKILL), 0);
  ASSERT_TRUE(attendre([this] { return !vue_->serveur_present(); }));
  vue_->envoyer_requete("4", "2", true, kBouee);
  ASSERT_TRUE(attendre([this] { return images_ >= 2; }));
  EXPECT_EQ(lancements_, 2);
}

TEST_F(Client, FermetureDemandeeArreteLeServeur) {
  vue_->afficher_vue(0, 0, kBouee, 480, 640);
  ASSERT_TRUE(attendre([this] { return images_ >= 1; }));
  vue_->demander_fermeture();
  EXPECT_TRUE(attendre([this] { return !vue_->serveur_present(); }));
  EXPECT_EQ(lire(sc::kType), "1");
}

TEST_F(Client, ChienDeGardeRenvoieLaRequeteAUnServeurMuet) {
  // A server on this thread: the client's synchronous send cannot be
  // handled until it gives up (its bound), so the client never hangs on it.
  corvel::platform::BusEndpoint faux;
  int fermetures = 0;
  faux.set_handler([&](const corvel::platform::BusMessage& m) -> std::int64_t {
    if (m.msg == corvel::platform::WM_CLOSE) ++fermetures;
    return 1;
  });
  faux.register_title(sc::kTitre);
  faux.set_ready(true);
  vue_->afficher_vue(0, 0, kBouee, 480, 640);
  EXPECT_EQ(lire(sc::kCode), "4");
  EXPECT_EQ(lire(sc::kType), "2");
  ASSERT_TRUE(attendre([&] { return fermetures >= 1; }));
  // The watchdog sends the drawing request again.
  ASSERT_TRUE(attendre([&] { return fermetures >= 2; }));
  EXPECT_EQ(lancements_, 0) << "present server: not started";
  EXPECT_EQ(images_, 0);
}

TEST_F(Client, RequeteSansReponseCesseDInterroger) {
  corvel::platform::BusEndpoint faux;
  faux.set_handler([](const corvel::platform::BusMessage&) -> std::int64_t { return 1; });
  faux.register_title(sc::kTitre);
  faux.set_ready(true);
  vue_->envoyer_requete("11", "3", true, kBouee);
  EXPECT_TRUE(vue_->Timer1().isActive());
  EXPECT_TRUE(attendre([this] { return !vue_->Timer1().isActive(); }));
}

TEST_F(Client, ServeurQuiNeDemarrePasEstAbandonneUneFois) {
  LiensVue l;
  l.registre = &registre_;
  l.dossier = installation_.donnees();
  l.navire = [] { return kBouee; };
  l.bornes_image = [] { return QRect(0, 0, 64, 48); };
  int lancements = 0;
  l.lancer = [&] {
    ++lancements;
    return corvel::platform::StartResult{};  // not found: it never answers
  };
  TVueVectorielle vue(std::move(l));
  std::vector<std::string> dits;
  vue.crochets.signaler = [&](const std::string& m) { dits.push_back(m); };
  vue.afficher_vue(0, 0, kBouee, 48, 64);
  ASSERT_TRUE(attendre([&] { return vue.abandonne(); }));
  EXPECT_EQ(lancements, TVueVectorielle::kDemarragesMax);
  vue.envoyer_requete("4", "2", true, kBouee);
  vue.afficher_vue(0, 0, kBouee, 48, 64);
  EXPECT_EQ(lancements, TVueVectorielle::kDemarragesMax);
  EXPECT_EQ(dits.size(), 1u);
}

TEST_F(Client, InformationPendantUnDessinAttendSonTourEtLeServeurReste) {
  vue_->afficher_vue(0, 0, kBouee, 480, 640);
  ASSERT_TRUE(attendre([this] { return images_ >= 1 && coins_ >= 1; }));
  // An information click while the drawing and its corners are pending: it
  // waits, then is answered; the server is neither ended nor started again.
  vue_->envoyer_requete("4", "2", true, kBouee);
  vue_->envoyer_requete("11", "3", true, kBouee);
  EXPECT_EQ(vue_->requetes_en_attente(), 1u);
  EXPECT_NE(lire(sc::kCode), "11") << "the pending drawing request is not overwritten";
  ASSERT_TRUE(attendre([this] { return informations_ >= 1; }));
  EXPECT_EQ(images_, 2);
  EXPECT_EQ(coins_, 2) << "the drawing's own follow-up came first";
  EXPECT_TRUE(vue_->serveur_present());
  EXPECT_EQ(lancements_, 1);
  EXPECT_FALSE(vue_->abandonne());
  EXPECT_EQ(vue_->requetes_en_attente(), 0u);
}

TEST_F(Client, RequetesEnAttenteUneFoisChacuneDansLOrdre) {
  corvel::platform::BusEndpoint faux;
  std::vector<std::string> codes;
  faux.set_handler([&](const corvel::platform::BusMessage& m) -> std::int64_t {
    if (m.msg == corvel::platform::WM_CLOSE) codes.push_back(lire(sc::kCode));
    return 1;
  });
  faux.register_title(sc::kTitre);
  faux.set_ready(true);
  vue_->envoyer_requete("11", "3", true, kBouee);
  vue_->envoyer_requete("12", "3", true, kBouee);
  vue_->envoyer_requete("17", "3", true, kBouee);
  vue_->envoyer_requete("12", "3", true, kBouee);
  EXPECT_EQ(vue_->requetes_en_attente(), 2u);
  EXPECT_EQ(lire(sc::kCode), "11");
  // The fake never answers: each waits for the previous poll to give up.
  ASSERT_TRUE(attendre([&] { return codes.size() >= 2; }, 30000));
  ASSERT_TRUE(attendre([&] { return codes.size() >= 3; }, 30000));
  EXPECT_EQ(codes, (std::vector<std::string>{"11", "17", "12"}));
  // A close is not held back by a pending request.
  vue_->envoyer_requete("2", "1", false, kBouee);
  EXPECT_EQ(lire(sc::kType), "1");
}
