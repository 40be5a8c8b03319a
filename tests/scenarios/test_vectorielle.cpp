// The vector pane beside the raster one, drawn by the real chartsrv on
// US4MD81M around Annapolis: overlays registered on the engine's picture, the
// scale menu, a drag, a click asking for objects, the watch ahead raising
// alarms 11 and 12, and the perspective view with its waypoint marker.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QSplitter>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "alvo/charts/panneau_carte.hpp"
#include "alvo/dessin/dessins.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/navire_vent/module_navire_vent.hpp"
#include "alvo/parametres/calques.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "attente.hpp"
#include "platform/ini_file.hpp"
#include "platform/bus_client.hpp"
#include "platform/registry.hpp"
#include "scenario.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "shared/navigation.hpp"

namespace corvel::scenarios {
namespace {

namespace sc = contrats::serveur_carte;
using alvo::vectorielle::ReglagesVeille;
using alvo::vectorielle::VoletVectoriel;

constexpr int kAttenteMs = 60000;  // bound of a condition wait, never a pause
const shared::t_position kBouee{38.9418108, -76.4261103};  // Annapolis Harbor Lighted Buoy 2
const shared::t_position kLabo{38.6570943, -76.5083559};   // Naval Research Laboratory area
const shared::t_position kEpave{38.8209314, -76.4231774};  // a wreck in open water
constexpr int kNiveau = 7;                                  // "50.000:150.000"
constexpr double kEnAvant = 900.0;                          // metres

class Tx25Vectorielle : public Scenario {
 protected:
  void SetUp() override {
    platform::Registry r;
    r.write_string(sc::kCle, "", sc::kCheminCartouche,
                   (std::filesystem::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    serveur_ = inst_.programme("chartsrv");
    ASSERT_TRUE(serveur_->demarrer({}));
    ASSERT_TRUE(support::attendre([] { return platform::find_window(sc::kTitre); }, kAttenteMs)) << serveur_->erreurs();
    // The "Vectorielle" box looks for the server's program as a user's PATH finds it.
    chemin_ = qgetenv("PATH");
    qputenv("PATH", QByteArray(CORVEL_BIN_DIR) + ":" + chemin_);
  }
  void TearDown() override {
    qputenv("PATH", chemin_);
    Scenario::TearDown();
    // alvo_exe's close asked the server to end.
    if (serveur_ && !serveur_->attendre_fin(kAttenteMs)) serveur_->signaler(SIGTERM);
  }

  VoletVectoriel& volet() { return s().vectorielle().volet(); }
  bool au_repos() { return !volet().vue().Timer1().isActive() && !volet().vue().Timer2().isActive(); }
  // Waits for a corners answer after `avant` and the server idle.
  void attendre_coins(int avant) {
    ASSERT_TRUE(support::attendre([&] { return volet().nombre_coins() > avant && au_repos(); }, kAttenteMs))
        << "corners " << volet().nombre_coins() << " " << serveur_->erreurs();
  }

  // The ship west of `cible` by the watch distance, heading east.
  void ouvrir_vers(const shared::t_position& cible) {
    depart_ = shared::estime(cible, {kEnAvant / 1852.0, 270.0});
    position_depart(depart_);
    ouvrir();
    s().fenetre().resize(1400, 900);
    QApplication::processEvents();
  }

  void deux_volets() {
    auto* raster = s().fenetre().zone_carte->findChild<alvo::charts::PanneauCarte*>();
    ASSERT_NE(raster, nullptr);
    raster->vectorielle()->setChecked(true);
    ASSERT_TRUE(raster->vectorielle()->isChecked());
    ASSERT_TRUE(volet().deux_volets());
    ASSERT_TRUE(volet().panneau().isVisible());
    attendre_coins(0);
    // The scale menu: "50.000:150.000".
    const int avant = volet().nombre_coins();
    volet().menu_echelle().actions().at(kNiveau)->trigger();
    attendre_coins(avant);
    platform::Registry r;
    ASSERT_TRUE(volet().menu_echelle().actions().at(kNiveau)->isChecked())
        << "LevelS ticks its item: " << r.read_string(sc::kCle, sc::kSection, sc::kLevelS, "?") << " zoom "
        << r.read_string(sc::kCle, sc::kSection, sc::kZoom, "?") << " coins " << volet().nombre_coins() << " debug "
        << r.read_string(sc::kCle, sc::kSection, "Debug", "?");
  }

  // Annapolis Harbor Lighted Buoy 2 as a mark of layer 1.
  void marque_bouee() {
    alvo::navdata::Marques(donnees_).ecrire_marque("Bouee2", "", alvo::navdata::kPasDeRoute, 1, kBouee, "Bouée 2");
  }
  // Where the last overlay pass drew a mark; none when it did not.
  std::optional<QPointF> point_dessine(const std::string& nom) {
    for (const auto& m : volet().derniere_passe().marques)
      if (m.nom == nom) return m.point;
    return std::nullopt;
  }

  void veille(bool zones, bool profondeur, int securite) {
    volet().ouvertures.veille = [=] { return ReglagesVeille{zones, profondeur, static_cast<int>(kEnAvant), securite}; };
  }
  // A position with the course over ground 090 from the RMC sentence.
  void cycle_cap_est() { cycle(rmc(depart_, 5.0)); }

  void capturer(const QString& nom) {
    const QImage image = s().fenetre().grab().toImage();
    ASSERT_FALSE(image.isNull());
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png"));
    }
  }

  std::unique_ptr<support::Programme> serveur_;
  QByteArray chemin_;
  shared::t_position depart_;
};

TEST_F(Tx25Vectorielle, UneMarqueSurLaBoueeTombeOuLeMoteurLaDessine) {
  ouvrir_vers(kBouee);
  marque_bouee();
  deux_volets();
  const auto dessine = point_dessine("Bouee2");
  ASSERT_TRUE(dessine) << "the mark is drawn on the pane";
  const QPointF point = *dessine;

  // Where the engine puts that position: request 3 places the marker there.
  volet().vue().envoyer_requete("3", "3", true, kBouee);
  ASSERT_TRUE(support::attendre([&] { return volet().panneau().Shape2->isVisible(); }, kAttenteMs));
  const QPoint centre_marqueur = volet().panneau().Shape2->geometry().topLeft() + QPoint(6, 6);
  EXPECT_LE(std::abs(centre_marqueur.x() - point.x()), 1.0) << point.x();
  EXPECT_LE(std::abs(centre_marqueur.y() - point.y()), 1.0) << point.y();
  // And the engine drew the red buoy there.
  const QImage& image = volet().panneau().image->image();
  int rouges = 0;
  for (int y = static_cast<int>(point.y()) - 12; y <= point.y() + 12; ++y)
    for (int x = static_cast<int>(point.x()) - 12; x <= point.x() + 12; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++rouges;
    }
  EXPECT_GT(rouges, 10);
  capturer("vectorielle_deux_volets");
}

TEST_F(Tx25Vectorielle, GlisserRecentreEtCliquerDemandeLesObjets) {
  ouvrir_vers(kBouee);
  deux_volets();
  auto* image = volet().panneau().image;
  const QPoint centre(image->width() / 2, image->height() / 2);
  const auto sous_le_pointeur = volet().cartographie().ecran_vers_geo(QPointF(centre - QPoint(150, 0)));
  const int avant = volet().nombre_coins();
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, centre - QPoint(150, 0));
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, centre);
  attendre_coins(avant);
  // What was under the pointer followed it to the centre.
  const QPointF apres = volet().cartographie().geo_vers_ecran(sous_le_pointeur).p;
  EXPECT_NEAR(apres.x(), centre.x(), 2.0);
  EXPECT_NEAR(apres.y(), centre.y(), 2.0);

  // The pane's menu puts the quick mark where it was opened, for both panes.
  const QPoint ici = centre + QPoint(-60, 30);
  QTest::mousePress(image, Qt::RightButton, Qt::NoModifier, ici);
  ASSERT_TRUE(volet().menu_volet().isVisible());
  for (QAction* a : volet().menu_volet().actions())
    if (a->text() == QStringLiteral("Marque rapide")) a->trigger();
  volet().menu_volet().hide();
  ASSERT_TRUE(s().interaction().marque_rapide().has_value());
  const QPointF rapide = volet().cartographie().geo_vers_ecran(*s().interaction().marque_rapide()).p;
  EXPECT_NEAR(rapide.x(), ici.x(), 1e-6);
  EXPECT_NEAR(rapide.y(), ici.y(), 1e-6);

  // The wheel zooms in one level around the pointer; a second turn at once is ignored.
  QTest::mouseMove(image, centre);
  EXPECT_TRUE(volet().actif());
  const int avant_molette = volet().nombre_coins();
  for (int tour = 0; tour < 2; ++tour) {
    QWheelEvent molette(QPointF(centre), QPointF(image->mapToGlobal(centre)), QPoint(), QPoint(0, 120), Qt::NoButton,
                        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(image, &molette);
  }
  attendre_coins(avant_molette);
  EXPECT_TRUE(volet().menu_echelle().actions().at(kNiveau + 1)->isChecked());

  // A click on no mark asks the server which objects lie there.
  std::filesystem::remove(donnees_ / sc::kFichierObjets);
  QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, centre + QPoint(40, 40));
  EXPECT_TRUE(support::attendre([&] { return std::filesystem::exists(donnees_ / sc::kFichierObjets) && au_repos(); },
                                kAttenteMs));
}

TEST_F(Tx25Vectorielle, UneMarqueGlisseeSurLOngletRoutesChangeDePositionEtDeTextes) {
  ouvrir_vers(kBouee);
  marque_bouee();
  deux_volets();
  const auto dessine = point_dessine("Bouee2");
  ASSERT_TRUE(dessine);
  const QPoint depart = dessine->toPoint();
  s().fenetre().onglets->setCurrentIndex(alvo::interaction::ModuleInteraction::kRoutes);
  auto* image = volet().panneau().image;
  QTest::mousePress(image, Qt::LeftButton, Qt::NoModifier, depart);
  QTest::mouseRelease(image, Qt::LeftButton, Qt::NoModifier, depart + QPoint(40, 25));
  const auto lue = alvo::navdata::Marques(donnees_).lire("Bouee2");
  ASSERT_TRUE(lue.has_value());
  const QPointF arrivee = volet().cartographie().geo_vers_ecran(lue->position).p;
  EXPECT_NEAR(arrivee.x(), depart.x() + 40, 1e-6);
  EXPECT_NEAR(arrivee.y(), depart.y() + 25, 1e-6);
  auto t = platform::Table::open(table("mark.db"));
  ASSERT_TRUE(t.locate("Nom_court", std::string("Bouee2")));
  const auto textes = shared::position_vers_textes(lue->position.latitude, lue->position.longitude);
  EXPECT_EQ(t.as_string("Slatitude"), textes.latitude);
  EXPECT_EQ(t.as_string("Slongitude"), textes.longitude);
  EXPECT_NE(t.as_string("Slatitude"), shared::position_vers_textes(kBouee.latitude, kBouee.longitude).latitude);
}

TEST_F(Tx25Vectorielle, ZoneReglementeeDevantLeveLAlarme11) {
  ouvrir_vers(kLabo);
  deux_volets();
  veille(true, false, 19);
  const int journal = lignes("log.db");
  cycle_cap_est();
  ASSERT_TRUE(support::attendre([&] { return volet().panneau().alarm_restricted->isVisible(); }, kAttenteMs));
  EXPECT_EQ(s().derniere_alarme(), 11);
  EXPECT_GT(lignes("log.db"), journal);
  ASSERT_TRUE(volet().point_restreint().has_value());
  EXPECT_NEAR(volet().point_restreint()->latitude, kLabo.latitude, 1e-4);
  EXPECT_NEAR(volet().point_restreint()->longitude, kLabo.longitude, 1e-4);
}

TEST_F(Tx25Vectorielle, EauLibreDevantNeLevePasLAlarme11) {
  ouvrir_vers(kEpave);
  deux_volets();
  veille(true, false, 19);
  cycle_cap_est();
  ASSERT_TRUE(support::attendre([&] { return volet().point_restreint().has_value() && au_repos(); }, kAttenteMs));
  QApplication::processEvents();
  EXPECT_FALSE(volet().panneau().alarm_restricted->isVisible());
  EXPECT_NE(s().derniere_alarme(), 11);
}

TEST_F(Tx25Vectorielle, ProfondeurDeSecuriteSurLaZone54Leve12) {
  ouvrir_vers(kBouee);
  deux_volets();
  struct Cas {
    int securite;
    bool alarme;
  };
  // 019 m over the 5.4-9.1 m area; 004 m clears it.
  for (const Cas k : {Cas{19, true}, Cas{4, false}}) {
    veille(false, true, k.securite);
    volet().Timer4().stop();
    volet().controle_avant();
    ASSERT_TRUE(support::attendre([&] { return !volet().vue().Timer1().isActive(); }, kAttenteMs));
    QApplication::processEvents();
    EXPECT_EQ(volet().panneau().alarm_depth->isVisible(), k.alarme) << k.securite;
    if (k.alarme) {
      EXPECT_EQ(s().derniere_alarme(), 12);
    }
    platform::Registry r;
    EXPECT_EQ(r.read_string(sc::kCle, sc::kSection, sc::kDepth1, ""), "5.400000");
  }
}

TEST_F(Tx25Vectorielle, PerspectiveEtMarqueurDuWaypoint) {
  ouvrir_vers(kBouee);
  marque_bouee();
  ASSERT_TRUE(s().activer_wp("Bouee2"));
  deux_volets();
  volet().panneau().rotation->click();
  ASSERT_TRUE(support::attendre([&] { return volet().panneau().Shape2->isVisible() && au_repos(); }, kAttenteMs));
  capturer("vectorielle_perspective");
  // Back to the flat view: a new drawing hides the marker.
  const int avant = volet().nombre_coins();
  volet().panneau().rotation->click();
  attendre_coins(avant);
  EXPECT_FALSE(volet().panneau().Shape2->isVisible());
}

// In perspective a moved ship asks for a new drawing, but not while the wind
// rotates by hand; the move is drawn once the rotation stops.
TEST_F(Tx25Vectorielle, PerspectiveAttendLaFinDeLaRotationDuVent) {
  ouvrir_vers(kBouee);
  deux_volets();
  volet().panneau().rotation->click();
  ASSERT_TRUE(support::attendre([&] { return au_repos(); }, kAttenteMs));
  QTimer& vent = s().navire_vent().panneau_vent().Timer3;
  vent.start();
  cycle(rmc(shared::estime(depart_, {0.05, 90.0}), 5.0));
  volet().redessiner_surcouches();
  EXPECT_FALSE(volet().vue().Timer1().isActive()) << "no request 7 during the rotation";
  vent.stop();
  volet().redessiner_surcouches();
  EXPECT_TRUE(volet().vue().Timer1().isActive()) << "request 7 once it stopped";
  ASSERT_TRUE(support::attendre([&] { return au_repos(); }, kAttenteMs));
}

// The tide window closes on the pane's next request, not on the watch ahead's polling.
TEST_F(Tx25Vectorielle, LaFenetreDeMareeSeFermeALaRequeteSuivanteDuVolet) {
  namespace vf = alvo::vectorielle_fenetres::ui;
  const shared::t_position brest{48.3829, -4.49504};
  ouvrir_vers(kBouee);
  deux_volets();
  auto trouver = [](const char* nom) -> QWidget* {
    for (auto* w : QApplication::topLevelWidgets())
      if (w->objectName() == nom) return w;
    return nullptr;
  };
  auto* info = qobject_cast<vf::TInfoVectorielle*>(trouver("TInfoVectorielle"));
  auto* maree = qobject_cast<vf::TForm1*>(trouver("TForm1"));
  ASSERT_TRUE(info && maree);
  auto& lien = volet().vue();
  const int avant = volet().nombre_coins();
  lien.envoyer_requete("4", "2", true, brest);
  attendre_coins(avant);
  lien.envoyer_requete("11", "3", true, brest);
  ASSERT_TRUE(support::attendre([&] { return info->isVisible() && au_repos(); }, kAttenteMs));
  info->Maree->click();
  ASSERT_TRUE(support::attendre([&] { return maree->isVisible() && au_repos(); }, kAttenteMs));

  // Requests 16 then 13 of the watch ahead, answered, leave it open.
  veille(true, true, 4);
  volet().Timer4().stop();
  volet().controle_avant();
  ASSERT_TRUE(support::attendre([&] { return au_repos(); }, kAttenteMs));
  QApplication::processEvents();
  EXPECT_TRUE(maree->isVisible());

  // Zoom in: request 5 closes it as it goes, before any answer.
  volet().panneau().zoom_avant->click();
  EXPECT_FALSE(maree->isVisible());
}

TEST_F(Tx25Vectorielle, DeuxVoletsAuDemarrageEtCalquesGardesALaFermeture) {
  const auto sponsor = donnees_ / "sponsor.ini";
  platform::IniFile(sponsor).write_integer("Sponsor", "Nbrfenetres", 2);
  ouvrir_vers(kBouee);
  // `Timer2` ticks the "Vectorielle" box once the window is up.
  ASSERT_TRUE(support::attendre([&] { return volet().deux_volets() && volet().nombre_coins() > 0; }, kAttenteMs));
  // Layer 4 starts hidden on the pane; its item shows it.
  QAction* calque4 = volet().menu_volet().actions().at(3);
  EXPECT_FALSE(calque4->isChecked());
  calque4->trigger();
  EXPECT_TRUE(volet().calques()[3]);
  ASSERT_TRUE(s().fermer(true));
  EXPECT_EQ(platform::IniFile(sponsor).read_integer("Sponsor", "Nbrfenetres", 0), 2);
  const auto v = alvo::parametres::lire_visibilites(platform::Registry());
  EXPECT_TRUE(v[3].vectoriel) << "\"Acalque4\" keeps the pane's bit";
  EXPECT_FALSE(v[3].raster);
}

TEST_F(Tx25Vectorielle, UnClicSurUneMarqueEnFaitLeWaypointActif) {
  ouvrir_vers(kBouee);
  marque_bouee();
  deux_volets();
  const auto dessine = point_dessine("Bouee2");
  ASSERT_TRUE(dessine);
  ASSERT_FALSE(s().wp().actif());
  std::filesystem::remove(donnees_ / sc::kFichierObjets);
  QTest::mouseClick(volet().panneau().image, Qt::LeftButton, Qt::NoModifier, dessine->toPoint() + QPoint(3, -2));
  EXPECT_EQ(s().wp().nom_actif(), "Bouee2");
  EXPECT_EQ(s().fenetre().Edit_wp->text(), QStringLiteral("Bouee2"));
  // The click was taken by the mark: no object query.
  ASSERT_TRUE(support::attendre([&] { return au_repos(); }, kAttenteMs));
  EXPECT_FALSE(std::filesystem::exists(donnees_ / sc::kFichierObjets));
}

// A zone drawn around the buoy: the pane writes each point's pixel back and
// raises alarm 11 when the ship enters it, once, and again when it leaves.
TEST_F(Tx25Vectorielle, UneZoneDessineeLeveLAlarme11EtSesPixelsSontEcrits) {
  namespace d = alvo::dessin;
  const double dlat = 0.003, dlon = 0.004;
  const std::vector<shared::t_position> coins{{kBouee.latitude + dlat, kBouee.longitude - dlon},
                                              {kBouee.latitude + dlat, kBouee.longitude + dlon},
                                              {kBouee.latitude - dlat, kBouee.longitude + dlon},
                                              {kBouee.latitude - dlat, kBouee.longitude - dlon}};
  {
    d::Dessins dessins(donnees_ / d::kFichierDessins);
    for (const auto& c : coins) dessins.ajouter({"L1", d::Nature::Zone, c, "clRed"});
  }
  ouvrir_vers(kBouee);
  veille(false, false, 19);
  deux_volets();
  {
    auto t = platform::Table::open(donnees_ / d::kFichierDessins);
    std::size_t i = 0;
    for (t.first(); !t.eof(); t.next(), ++i) {
      const QPoint attendu = volet().cartographie().geo_vers_ecran(coins[i]).p.toPoint();
      EXPECT_EQ(t.as_integer("CX"), attendu.x()) << i;
      EXPECT_EQ(t.as_integer("CY"), attendu.y()) << i;
    }
    EXPECT_EQ(i, coins.size());
  }
  EXPECT_NE(s().derniere_alarme(), 11) << "the ship starts outside the zone";

  const int avant = lignes("log.db");
  cycle(rmc(kBouee, 5.0));
  volet().redessiner_surcouches();
  EXPECT_EQ(s().derniere_alarme(), 11);
  const int dedans = lignes("log.db");
  EXPECT_GT(dedans, avant);
  // The sailor closes the alarm window, so that another alarm 11 is recorded
  // anew. Staying inside raises nothing more; leaving raises it again.
  s().alarmes().close();
  cycle(rmc(shared::estime(kBouee, {0.02, 90.0}), 5.0));
  volet().redessiner_surcouches();
  EXPECT_EQ(lignes("log.db"), dedans);
  cycle(rmc(depart_, 5.0));
  volet().redessiner_surcouches();
  EXPECT_GT(lignes("log.db"), dedans);
}

// "Nbrfenetres" 3: the vector pane below the raster one; the pane's menu
// puts them side by side and back; the close keeps the stacked layout.
TEST_F(Tx25Vectorielle, VoletsSuperposesAuDemarrageEtParLeMenu) {
  const auto sponsor = donnees_ / "sponsor.ini";
  platform::IniFile(sponsor).write_integer("Sponsor", "Nbrfenetres", 3);
  ouvrir_vers(kBouee);
  ASSERT_TRUE(support::attendre([&] { return volet().deux_volets() && volet().nombre_coins() > 0 && au_repos(); },
                                kAttenteMs));
  auto* raster = s().fenetre().zone_carte->findChild<alvo::charts::PanneauCarte*>();
  ASSERT_NE(raster, nullptr);
  auto haut_gauche = [this](QWidget* w) { return w->mapTo(&s().fenetre(), QPoint(0, 0)); };
  EXPECT_TRUE(volet().empile());
  EXPECT_GT(haut_gauche(&volet().panneau()).y(), haut_gauche(raster).y() + 50) << "below the raster pane";
  EXPECT_EQ(volet().cartographie().largeur(), volet().panneau().image->width()) << "the frame fits the pane";

  QAction* superposes = nullptr;
  for (QAction* a : volet().menu_volet().actions())
    if (a->text() == QStringLiteral("Volets superposés")) superposes = a;
  ASSERT_NE(superposes, nullptr);
  EXPECT_TRUE(superposes->isChecked());
  int avant = volet().nombre_coins();
  superposes->trigger();
  attendre_coins(avant);
  EXPECT_FALSE(volet().empile());
  EXPECT_LT(haut_gauche(&volet().panneau()).x() + 50, haut_gauche(raster).x()) << "left of the raster pane";
  EXPECT_EQ(volet().cartographie().largeur(), volet().panneau().image->width());
  avant = volet().nombre_coins();
  superposes->trigger();
  attendre_coins(avant);
  EXPECT_TRUE(volet().empile());
  ASSERT_TRUE(s().fermer(true));
  EXPECT_EQ(platform::IniFile(sponsor).read_integer("Sponsor", "Nbrfenetres", 0), 3);
}

// A ship change (1128) centres the vector pane on the new ship, placed at its mark.
TEST_F(Tx25Vectorielle, ChangementDeNavireCentreLeVolet) {
  ouvrir_vers(kBouee);
  deux_volets();
  alvo::navdata::Marques(donnees_).ecrire_marque("Autre", "", alvo::navdata::kPasDeRoute, 1, kEpave, "");
  platform::IniFile(donnees_ / "sponsor.ini").write_string("Journal", "nom", "Autre");
  const int avant = volet().nombre_coins();
  s().crochet().traiter({1128, 0, 0});
  attendre_coins(avant);
  const auto centre = volet().cartographie().centre_vue();
  EXPECT_NEAR(centre.latitude, kEpave.latitude, 1e-3);
  EXPECT_NEAR(centre.longitude, kEpave.longitude, 1e-3);
}

// Off Gâvres, where the raster catalogue has charts: "Frontières des cartes
// SHOM" draws their frames on the pane, and the ship carries the same wind
// symbol and labels as on the raster pane.
TEST_F(Tx25Vectorielle, CadresDesCartesRasterEtFigureDuNavire) {
  const shared::t_position gavres{47.6965, -3.3650};
  depart_ = gavres;
  position_depart(gavres);
  ouvrir();
  s().fenetre().resize(1400, 900);
  QApplication::processEvents();
  veille(false, false, 19);
  deux_volets();
  QWidget* config = nullptr;
  for (auto* w : QApplication::topLevelWidgets())
    if (w->objectName() == QStringLiteral("TConfigVectorielle")) config = w;
  ASSERT_NE(config, nullptr);
  auto* shom = config->findChild<QCheckBox*>(QStringLiteral("frontieres_shom"));
  ASSERT_NE(shom, nullptr);

  // GAVRES: 47.72 N 3.40 W to 47.6729 N 3.33 W; the middle of its bottom edge.
  const QPoint bas = volet().cartographie().geo_vers_ecran({47.6728859148, -3.365}).p.toPoint();
  auto rouge = [&] {
    const QColor c = volet().image_affichee().pixelColor(bas);
    return c.red() > 200 && c.green() < 60 && c.blue() < 60;
  };
  shom->setChecked(false);
  volet().redessiner_surcouches();
  EXPECT_FALSE(rouge());
  shom->setChecked(true);
  volet().redessiner_surcouches();
  EXPECT_TRUE(rouge()) << "the GAVRES frame";
  shom->setChecked(false);

  const QPoint navire = volet().derniere_passe().navire.toPoint();
  ASSERT_TRUE(volet().derniere_passe().navire_dedans);
  auto differences = [&](const QImage& a, const QImage& b, QRect zone) {
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
      for (int x = zone.left(); x <= zone.right(); ++x)
        if (a.valid(x, y) && a.pixel(x, y) != b.pixel(x, y)) ++n;
    return n;
  };
  auto& o = s().vue().options;
  o.vent = false;
  o.nom_navire = false;
  volet().redessiner_surcouches();
  const QImage sans = volet().image_affichee();
  o.vent = true;
  o.nom_navire = true;
  volet().redessiner_surcouches();
  const QImage avec = volet().image_affichee();
  EXPECT_GT(differences(sans, avec, QRect(navire + QPoint(-20, -60), QSize(40, 40))), 20) << "wind symbol";
  EXPECT_GT(differences(sans, avec, QRect(navire + QPoint(10, -6), QSize(50, 12))), 10) << "name label";
}

}  // namespace
}  // namespace corvel::scenarios
