// The vector chart's dialogs through the real main window and the real
// chartsrv on US4MD81M: the information at Annapolis Harbor Lighted Buoy 2,
// the ports of the cell from the menu, the configuration's redraw, and the
// BREST station's tide window with its stream window.
#include <QAction>
#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <cstdlib>

#include "alvo/vectorielle_fenetres/ui/config_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/ports_vectoriels.hpp"
#include "attente.hpp"
#include "marees/harmonique.hpp"
#include "platform/bus_client.hpp"
#include "platform/registry.hpp"
#include "programme.hpp"
#include "scenario.hpp"
#include "shared/contrats/serveur_carte.hpp"

namespace corvel::scenarios {
namespace {

namespace sc = contrats::serveur_carte;
namespace vf = alvo::vectorielle_fenetres::ui;
constexpr int kAttenteMs = 60000;
constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;
constexpr double kBrestLat = 48.3829, kBrestLon = -4.49504;

template <class T>
T* fenetre(const char* nom) {
  for (auto* w : QApplication::topLevelWidgets())
    if (w->objectName() == nom) return qobject_cast<T*>(w);
  return nullptr;
}

QAction* action(Session& s, const char* nom) { return s.fenetre().menuBar()->findChild<QAction*>(nom); }

class Tx25VectorielleFenetres : public Scenario {
 protected:
  void SetUp() override {
    platform::Registry r;
    r.write_string(sc::kCle, "", sc::kCheminCartouche,
                   (std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    r.write_string(sc::kCle, sc::kSection, sc::kCx, "640");
    r.write_string(sc::kCle, sc::kSection, sc::kCy, "480");
    r.write_string(sc::kCle, sc::kSection, sc::kObjets, "7");
    serveur_ = inst_.programme("chartsrv");
    ASSERT_TRUE(serveur_->demarrer({}));
    ASSERT_TRUE(support::attendre([] { return platform::find_window(sc::kTitre); }, kAttenteMs)) << serveur_->erreurs();
    position_depart({kBoueeLat + 0.01, kBoueeLon - 0.01});
    ouvrir();
  }
  void TearDown() override {
    Scenario::TearDown();  // the main window's close sends the server its close request
    if (serveur_) serveur_->attendre_fin(kAttenteMs);
  }
  alvo::chartlink::TVueVectorielle& lien() { return s().vectorielle().volet().vue(); }
  // A server busy drawing does not answer the bus's look-up at once.
  static bool serveur_la() {
    return support::attendre([] { return platform::find_window(sc::kTitre); }, kAttenteMs);
  }
  // A request as the pane sends it.
  // One request at a time, as the pane sends them: the one before answered.
  void demander(const char* code, const char* type, double lat, double lon) {
    ASSERT_TRUE(calme());
    lien().envoyer_requete(code, type, true, {lat, lon});
  }
  bool calme() {
    return serveur_la() && support::attendre([this] { return !lien().Timer1().isActive(); }, kAttenteMs);
  }
  void capturer(QWidget& w, const char* nom) {
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom;
  }
  std::unique_ptr<support::Programme> serveur_;
};

TEST_F(Tx25VectorielleFenetres, InformationALaBoueeEtPortsDeLaCellule) {
  demander("4", "2", kBoueeLat, kBoueeLon);
  ASSERT_TRUE(calme());
  demander("11", "3", kBoueeLat, kBoueeLon);
  auto* info = fenetre<vf::TInfoVectorielle>("TInfoVectorielle");
  ASSERT_TRUE(info);
  ASSERT_TRUE(support::attendre([info] { return info->isVisible(); }, kAttenteMs));
  QStringList titres;
  for (int i = 0; i < info->ListBox1->count(); ++i) titres << info->ListBox1->item(i)->text();
  EXPECT_TRUE(titres.contains("-> Buoy, lateral")) << titres.join('|').toStdString();
  EXPECT_TRUE(titres.contains("--> Light")) << titres.join('|').toStdString();
  info->ListBox1->setCurrentRow(static_cast<int>(titres.indexOf("-> Buoy, lateral")));
  EXPECT_EQ(info->height(), vf::TInfoVectorielle::kHauteurDetails);
  EXPECT_TRUE(info->Memo1->toPlainText().startsWith(QString::fromUtf8("Position : 38°56,51' N  076°25,57' W")))
      << info->Memo1->toPlainText().toStdString();
  EXPECT_TRUE(info->Memo1->toPlainText().contains("Annapolis Harbor Lighted Buoy 2"));
  capturer(*info, "info_vectorielle");
  info->close();
  ASSERT_TRUE(serveur_la());

  // "Carte vectorielle" > "Ports": the slipway of the cell.
  auto* ports_menu = action(s(), "ports_vectoriels");
  ASSERT_TRUE(ports_menu);
  ports_menu->trigger();
  auto* ports = fenetre<vf::TPortsVectoriels>("TPortsVectoriels");
  ASSERT_TRUE(ports && ports->isVisible());
  ports->services->setCurrentIndex(12);  // "Slipway"
  ASSERT_TRUE(calme());
  ports->Rechercher->click();
  ASSERT_TRUE(support::attendre([ports] { return ports->noms->count() > 0; }, kAttenteMs))
      << serveur_->erreurs() << " present=" << platform::find_window(sc::kTitre) << " retour="
      << platform::Registry().read_string(sc::kCle, sc::kSection, sc::kRetour, "?")
      << " code=" << platform::Registry().read_string(sc::kCle, sc::kSection, sc::kCode, "?");
  EXPECT_EQ(ports->noms->currentRow(), 0);
  EXPECT_TRUE(ports->distances->item(0)->text().contains(" nm au ")) << ports->distances->item(0)->text().toStdString();
  capturer(*ports, "ports_vectoriels");
  ports->close();

  // "Configuration de la cartographie vectorielle": "Valider" redraws (answer 2).
  auto* config_menu = action(s(), "configuration_vectorielle");
  ASSERT_TRUE(config_menu);
  config_menu->trigger();
  auto* config = fenetre<vf::TConfigVectorielle>("TConfigVectorielle");
  ASSERT_TRUE(config && config->isVisible());
  capturer(*config, "config_vectorielle");
  config->cases.at("Grid")->setChecked(false);
  ASSERT_TRUE(calme());
  config->Valider->click();
  platform::Registry r;
  EXPECT_EQ(r.read_string(sc::kCle, sc::kSection, "Grid", ""), "0");
  EXPECT_EQ(r.read_string(sc::kCle, sc::kSection, "Tides", ""), "1");
}

TEST_F(Tx25VectorielleFenetres, StationDeBrestSaMareeEtLesCourants) {
  demander("4", "2", kBrestLat, kBrestLon);
  ASSERT_TRUE(calme());
  demander("11", "3", kBrestLat, kBrestLon);
  auto* info = fenetre<vf::TInfoVectorielle>("TInfoVectorielle");
  ASSERT_TRUE(info);
  ASSERT_TRUE(support::attendre([info] { return info->isVisible(); }, kAttenteMs));
  ASSERT_EQ(info->ListBox1->count(), 1);
  EXPECT_EQ(info->ListBox1->item(0)->text(), "-> Tide height");
  EXPECT_TRUE(info->Maree->isVisible());
  EXPECT_TRUE(info->Courant->isVisible());
  ASSERT_TRUE(calme());
  info->Maree->click();
  auto* maree = fenetre<vf::TForm1>("TForm1");
  ASSERT_TRUE(maree);
  ASSERT_TRUE(support::attendre([maree] { return maree->isVisible(); }, kAttenteMs));
  EXPECT_EQ(maree->windowTitle(), "BREST");
  EXPECT_EQ(maree->systeme_horaire->text(), QString::fromUtf8("Système horaire : UT+1"));
  EXPECT_EQ(maree->hauteurs().size(), 241u);
  int remplis = 0;
  for (const auto& c : maree->champs) remplis += c[0]->text().isEmpty() ? 0 : 1;
  EXPECT_GE(remplis, 3) << "a semi-diurnal day at BREST";
  capturer(*maree, "maree_vectorielle");
  // Answer 4 closes it.
  demander("10", "3", kBrestLat, kBrestLon);
  EXPECT_TRUE(support::attendre([maree] { return !maree->isVisible(); }, kAttenteMs));

  demander("11", "3", kBrestLat, kBrestLon);
  ASSERT_TRUE(support::attendre([info] { return info->isVisible(); }, kAttenteMs));
  info->Courant->click();
  auto* courant = fenetre<vf::Td_stream>("Td_stream");
  ASSERT_TRUE(courant && courant->isVisible());
  ASSERT_TRUE(calme());
  courant->Plus->click();
  EXPECT_EQ(courant->windowTitle(), QString::fromUtf8("Prédiction des courants à H+1"));
  capturer(*courant, "courant_vectoriel");
  courant->close();
  platform::Registry r;
  EXPECT_EQ(r.read_string(sc::kCle, sc::kSection, sc::kStream, ""), "0");
}

}  // namespace
}  // namespace corvel::scenarios
