// The close message doubles as the "request ready" signal, so one may arrive
// after its request was already read (the client wrote the next request
// before the server got to the previous message). Such a late message must
// never end the server; only a close the client writes does.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "platform/bus_client.hpp"
#include "qt_application.hpp"
#include "serveur_lance.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QGuiApplication>);

constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;

class FermetureTardive : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(s_.demarrer_pret(320, 240)) << s_.programme().erreurs() << s_.lire("Debug");
  }
  // A close message with the mailbox left as the last request left it.
  void fermeture_en_retard() { ASSERT_TRUE(corvel::platform::post_message(sc::kTitre, corvel::platform::WM_CLOSE)); }

  corvel::test::ServeurLance s_;
};

}  // namespace

TEST_F(FermetureTardive, MessageEnRetardNeFermePasLeServeur) {
  struct Cas {
    int code;
    const char* type;
    const char* retour;
  };
  // Information, drawing, probe: after each, a late close, then the server
  // must still be there to answer a probe.
  for (const Cas c : {Cas{11, "3", "5"}, {4, "2", "3"}, {1, "3", "1"}, {13, "3", "9"}}) {
    SCOPED_TRACE(c.code);
    ASSERT_EQ(s_.requete(c.code, c.type, kBoueeLat, kBoueeLon), c.retour);
    EXPECT_EQ(s_.lire("Code"), "0");
    EXPECT_NE(s_.lire("Type"), sc::kTypeFermer) << "a consumed request must not read as a close";
    fermeture_en_retard();
    fermeture_en_retard();
    std::string retour;
    EXPECT_NO_THROW(retour = s_.requete(1, "3", kBoueeLat, kBoueeLon));
    EXPECT_EQ(retour, "1") << s_.programme().erreurs();
    ASSERT_TRUE(s_.programme().tourne());
  }
}

TEST_F(FermetureTardive, DessinEnAttentePuisInformation) {
  // A drawing request acknowledged but not yet painted, then an information
  // request written over it: each close message is consumed in turn and the
  // server stays.
  s_.ecrire("Code", "4");
  s_.ecrire("Type", "2");
  s_.ecrire("Retour", "0");
  fermeture_en_retard();
  s_.ecrire("Code", "11");
  s_.ecrire("Type", "3");
  fermeture_en_retard();
  fermeture_en_retard();
  ASSERT_TRUE(corvel::support::attendre([this] { return s_.lire("Retour") != "0"; }));
  std::string retour;
  EXPECT_NO_THROW(retour = s_.requete(1, "3", kBoueeLat, kBoueeLon));
  EXPECT_EQ(retour, "1");
  EXPECT_TRUE(s_.programme().tourne());
}

TEST_F(FermetureTardive, FermetureEcriteFermeToujours) {
  ASSERT_EQ(s_.requete(11, "3", kBoueeLat, kBoueeLon), "5");
  fermeture_en_retard();
  // The client's own close: "Code" "2" with "Type" "1".
  s_.requete(2, "1", kBoueeLat, kBoueeLon);
  ASSERT_TRUE(s_.programme().attendre_fin(10000));
  EXPECT_EQ(s_.programme().code_sortie(), 0);
}

TEST(FermetureAvantPremierePeinture, LaFermetureNEstPasPriseParLaPeinture) {
  // alvo_exe may close while the server still starts its engine: the close
  // is in the mailbox when the first paint runs, its message comes after.
  corvel::test::ServeurLance s;
  s.ecrire("Code", std::string(sc::kCodeFermeture));
  s.ecrire("Type", std::string(sc::kTypeFermer));
  ASSERT_TRUE(s.demarrer()) << s.programme().erreurs();
  ASSERT_TRUE(corvel::support::attendre([&s] { return s.lire("Debug") == sc::kDebugPremiereFois; })) << s.lire("Debug");
  ASSERT_TRUE(corvel::platform::post_message(sc::kTitre, corvel::platform::WM_CLOSE));
  ASSERT_TRUE(s.programme().attendre_fin(30000)) << "the close was swallowed by the first paint";
  EXPECT_EQ(s.programme().code_sortie(), 0);
  EXPECT_EQ(s.lire("Code"), "0") << "a next start must not find the close waiting";
}
