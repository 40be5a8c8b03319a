// The drawing layer as the skipper uses it on the routes tab: lines and
// zones drawn with right clicks in the colour chosen in Tdessin, a point
// dragged, a drawing deleted from its point menu, a mark added there; the
// boat entering and leaving a zone; the chart menu "Dessin" saving, clearing
// and reloading the drawings, and refusing files that are not drawings.
#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "alvo/dessin/table_dessins.hpp"
#include "alvo/dessin/ui/tdessin.hpp"
#include "alvo/interaction/module_interaction.hpp"
#include "alvo/navdata/marques.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::dessin::Nature;
using alvo::interaction::ModuleInteraction;

class Tx25Dessin : public Scenario {
 protected:
  QToolButton* outil(const char* nom) { return s().fenetre().page_routes->findChild<QToolButton*>(nom); }
  alvo::dessin::ui::Tdessin* tdessin() {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<alvo::dessin::ui::Tdessin*>(w)) return t;
    return nullptr;
  }
  QMenu* menu(const char* nom) { return s().fenetre().findChild<QMenu*>(nom); }
  QAction* action(QMenu* m, const char* nom) { return m ? m->findChild<QAction*>(nom) : nullptr; }
  std::vector<alvo::dessin::PointDessin> points() { return alvo::dessin::lire_dessins(donnees_ / "dessin.db"); }
  QPoint centre() const {
    const auto& c = session_->vue().carte();
    return {c.vue_largeur / 2, c.vue_hauteur / 2};
  }
  QPoint pixel(const shared::t_position& p) {
    const auto v = s().vue().carte().geo_vers_pixel(p, false);
    return {v.x, v.y};
  }
  // Draws with the tool `nom` through the right clicks at `pixels`, then
  // closes the tool window.
  void dessiner(const char* nom, const std::vector<QPoint>& pixels, int couleur = -1) {
    s().fenetre().onglets->setCurrentIndex(ModuleInteraction::kRoutes);
    outil(nom)->click();
    ASSERT_NE(tdessin(), nullptr);
    if (couleur >= 0) tdessin()->grille->button(couleur)->click();
    for (const auto& p : pixels) cliquer(p, Qt::RightButton);
    tdessin()->close();
  }
  // The next modal file dialog gets `fichier`.
  void choisir(const fs::path& fichier) {
    QTimer::singleShot(0, [fichier] {
      auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr) << "no file dialog";
      d->selectFile(QString::fromStdString(fichier.string()));
      QMetaObject::invokeMethod(d, "accept");
    });
  }
  void repondre(QMessageBox::StandardButton bouton) {
    QTimer::singleShot(0, [bouton] {
      auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(boite, nullptr);
      EXPECT_EQ(boite->windowTitle(), QStringLiteral("Suppression des dessins"));
      EXPECT_EQ(boite->text(), QStringLiteral("Voulez vous vraiment supprimer les dessins?"));
      boite->button(bouton)->click();
    });
  }
  // The numbered message boxes showing `texte`, closed once counted.
  int messages(const QString& texte) {
    QApplication::processEvents();
    int n = 0;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text() == texte) {
        ++n;
        b->close();
      }
    return n;
  }
  int lignes_zone() {
    auto t = platform::Table::open(table("log.db"));
    int n = 0;
    for (t.first(); !t.eof(); t.next()) n += t.as_string("Nature") == "Zone de restrictions";
    return n;
  }
};

TEST_F(Tx25Dessin, LinesAndZonesAreDrawnMovedAndDeletedFromTheRoutesTab) {
  ouvrir();
  auto& f = s().fenetre();
  f.onglets->setCurrentIndex(ModuleInteraction::kRoutes);
  auto* lignes = outil("Lignes");
  auto* zones = outil("Zones");
  auto* routes = outil("Routes");
  ASSERT_TRUE(lignes && zones && routes);

  // The lines tool hides the two others and opens its window.
  lignes->click();
  auto* t = tdessin();
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->isVisible());
  EXPECT_TRUE(t->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(t->windowTitle(), QStringLiteral("Dessin de lignes"));
  EXPECT_EQ(t->couleur(), "clRed") << "the grid starts on its tenth colour";
  EXPECT_TRUE(lignes->isVisible());
  EXPECT_FALSE(zones->isVisible());
  EXPECT_FALSE(routes->isVisible());
  const QPoint c = centre();
  const QPoint a = c + QPoint(-200, -100), b = c + QPoint(-40, -100), d = c + QPoint(-120, 20);
  for (const QPoint p : {a, b, d}) cliquer(p, Qt::RightButton);
  t->close();
  EXPECT_TRUE(lignes->isVisible() && zones->isVisible() && routes->isVisible());
  EXPECT_FALSE(lignes->isChecked() || zones->isChecked());

  // The zones tool: a new drawing, in blue.
  zones->click();
  EXPECT_EQ(t->windowTitle(), QStringLiteral("Dessin de polylignes"));
  EXPECT_FALSE(lignes->isVisible());
  t->grille->button(12)->click();
  const QPoint e = c + QPoint(60, 60), g = c + QPoint(220, 60), h = c + QPoint(140, 180);
  for (const QPoint p : {e, g, h}) cliquer(p, Qt::RightButton);
  zones->click();  // the active tool's button closes its window
  EXPECT_FALSE(t->isVisible());
  EXPECT_TRUE(routes->isVisible());

  auto pts = points();
  ASSERT_EQ(pts.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pts[i].nom, "L1");
    EXPECT_EQ(pts[i].nature, Nature::Ligne);
    EXPECT_EQ(pts[i].couleur, "clRed");
    EXPECT_EQ(pts[i + 3].nom, "L2");
    EXPECT_EQ(pts[i + 3].nature, Nature::Zone);
    EXPECT_EQ(pts[i + 3].couleur, "clBlue");
  }
  const auto pa = s().vue().carte().pixel_vers_geo(a.x(), a.y());
  EXPECT_NEAR(pts[0].position.latitude, pa.latitude, 1e-9);
  EXPECT_NEAR(pts[0].position.longitude, pa.longitude, 1e-9);

  // On the chart: the line stays open, the zone is closed.
  s().redessiner();
  const auto& image = s().vue().image();
  const auto& propre = s().vue().image_propre();
  EXPECT_GT(pixels_changes(image, propre, (a + b) / 2, 2), 0);
  EXPECT_GT(pixels_changes(image, propre, (b + d) / 2, 2), 0);
  EXPECT_EQ(pixels_changes(image, propre, (d + a) / 2, 2), 0);
  EXPECT_GT(pixels_bleus(image, propre, (g + h) / 2, 2), 0);
  EXPECT_GT(pixels_bleus(image, propre, (h + e) / 2, 2), 0) << "the zone's closing side";

  // A point of the zone dragged on the routes tab.
  QTest::mousePress(&image_carte(), Qt::LeftButton, Qt::NoModifier, g + QPoint(5, -5));
  const QPoint depot = g + QPoint(40, 30);
  s().boucle().tick_timer1();
  QTest::mouseMove(&image_carte(), depot);
  QTest::mouseRelease(&image_carte(), Qt::LeftButton, Qt::NoModifier, depot);
  pts = points();
  const auto attendu = s().vue().carte().pixel_vers_geo(depot.x(), depot.y());
  EXPECT_NEAR(pts[4].position.latitude, attendu.latitude, 1e-9);
  EXPECT_NEAR(pts[4].position.longitude, attendu.longitude, 1e-9);
  EXPECT_EQ(pixel(pts[4].position), depot);

  // A right click on a point of the line: its menu, 20 pixels below.
  auto* m = menu("PopupMenu_dessin");
  ASSERT_NE(m, nullptr);
  cliquer(b + QPoint(-9, 9), Qt::RightButton);
  ASSERT_TRUE(m->isVisible());
  EXPECT_EQ(m->pos(), image_carte().mapToGlobal(b + QPoint(-9, 9)) + QPoint(0, 20));
  EXPECT_EQ(m->actions().at(0)->text(), QStringLiteral("Ajouter une marque"));
  EXPECT_EQ(m->actions().at(1)->text(), QStringLiteral("Supprimer"));
  action(m, "Ajouter_marque")->trigger();
  m->hide();
  const auto mk = alvo::navdata::Marques(donnees_).lire("M1");
  ASSERT_TRUE(mk);
  EXPECT_EQ(pixel(mk->position), b + QPoint(-9, 9));
  // The new mark is on top of that point now: another point of the line.
  cliquer(a, Qt::RightButton);
  ASSERT_TRUE(m->isVisible());
  action(m, "Supprimer_dessin")->trigger();
  m->hide();
  pts = points();
  ASSERT_EQ(pts.size(), 3u);
  for (const auto& p : pts) EXPECT_EQ(p.nom, "L2");
  EXPECT_EQ(pixels_changes(s().vue().image(), s().vue().image_propre(), (a + b) / 2, 2), 0);

  // A right click beside any point with no tool active: the chart menu.
  cliquer(c + QPoint(-300, 150), Qt::RightButton);
  EXPECT_TRUE(s().interaction().menus().carte->isVisible());
  s().interaction().menus().carte->hide();
  EXPECT_EQ(points().size(), 3u);
}

TEST_F(Tx25Dessin, TheBoatEnteringAZoneRaisesAlarmElevenOnceAndLeavingItAgain) {
  ouvrir();
  const auto& carte = s().vue().carte();
  const QPoint n = pixel(s().navire().position);
  // A square east of the boat, and a zone of a single point elsewhere.
  dessiner("Zones", {n + QPoint(60, -60), n + QPoint(220, -60), n + QPoint(220, 60), n + QPoint(60, 60)});
  const auto dedans = carte.pixel_vers_geo(n.x() + 140, n.y());
  const auto dehors = carte.pixel_vers_geo(n.x() + 300, n.y() + 100);
  const auto depart = s().navire().position;
  s().fenetre().onglets->setCurrentIndex(ModuleInteraction::kNavigation);

  cycle(rmc(depart, 0.5));
  EXPECT_EQ(lignes_zone(), 0);
  cycle(rmc(dedans, 0.5));
  ASSERT_NEAR(s().navire().position.latitude, dedans.latitude, 1e-4);
  EXPECT_EQ(lignes_zone(), 1);
  EXPECT_EQ(s().alarmes().Button1->text(), QStringLiteral("Zone de restrictions"));
  cycle(rmc(dedans, 0.5));
  cycle(rmc(dedans, 0.5));
  EXPECT_EQ(lignes_zone(), 1) << "staying inside raises nothing more";
  // The skipper acknowledges; leaving raises the alarm again.
  s().alarmes().close();
  cycle(rmc(dehors, 0.5));
  EXPECT_EQ(lignes_zone(), 2);
  cycle(rmc(dehors, 0.5));
  EXPECT_EQ(lignes_zone(), 2);

  // Read by the suite's own tool, as the repeaters' log does.
  const std::string csv = support::executer(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"),
                                            {"table", QString::fromStdString(table("log.db").string())},
                                            inst_.environnement());
  int n_csv = 0;
  for (std::size_t i = csv.find("Zone de restrictions"); i != std::string::npos;
       i = csv.find("Zone de restrictions", i + 1))
    ++n_csv;
  EXPECT_EQ(n_csv, 2) << csv;
}

TEST_F(Tx25Dessin, ASingleRecordMakesNoZoneAndNeverRaisesTheAlarm) {
  ouvrir();
  const QPoint n = pixel(s().navire().position);
  dessiner("Zones", {n + QPoint(3, 3)});
  cycle(rmc(s().navire().position, 0.5));
  cycle(rmc(s().vue().carte().pixel_vers_geo(n.x() + 50, n.y() + 50), 0.5));
  EXPECT_EQ(points().size(), 1u);
  EXPECT_EQ(lignes_zone(), 0);
}

TEST_F(Tx25Dessin, TheDessinMenuSavesClearsAndReloadsTheDrawingsAndRefusesOtherFiles) {
  ouvrir();
  const QPoint c = centre();
  // A reader of the table kept open: the last points stay in its log when
  // the save is made, as right after drawing.
  dessiner("Zones", {c + QPoint(-150, -80), c + QPoint(-20, -80), c + QPoint(-80, 40)});
  auto garde = std::make_unique<platform::Table>(platform::Table::open(donnees_ / "dessin.db"));
  garde->first();
  dessiner("Lignes", {c + QPoint(40, 40), c + QPoint(160, 90)});
  ASSERT_TRUE(fs::exists(donnees_ / "dessin.db-wal"));

  auto* m = menu("Dessin");
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(s().interaction().menus().carte->actions().contains(m->menuAction()));
  QStringList textes;
  for (auto* a : m->actions()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{"Sauvegarder", "Supprimer ", "Rechercher"}));

  const fs::path copie = inst_.donnees() / "sauvegarde_dessins.db";
  choisir(copie);
  action(m, "Sauvegarder_dessins")->trigger();
  ASSERT_TRUE(fs::exists(copie));
  EXPECT_EQ(alvo::dessin::lire_dessins(copie).size(), 5u);

  // "Supprimer ": No keeps them, Yes empties the table and the chart.
  repondre(QMessageBox::No);
  action(m, "Supprimer_dessins")->trigger();
  EXPECT_EQ(points().size(), 5u);
  repondre(QMessageBox::Yes);
  action(m, "Supprimer_dessins")->trigger();
  EXPECT_TRUE(points().empty());
  s().redessiner();
  EXPECT_EQ(pixels_changes(s().vue().image(), s().vue().image_propre(), c + QPoint(-85, -80), 2), 0);
  garde.reset();

  // Not drawings: a table without "CX", a text file. Message 28, nothing lost.
  const QString m28 = QStringLiteral("Ce fichier n'est pas un fichier de dessins");
  auto schema = alvo::dessin::schema_dessin();
  std::erase_if(schema.fields, [](const platform::FieldDef& d) { return d.name == "CX"; });
  const fs::path sans_cx = inst_.donnees() / "sans_cx.db";
  platform::Table::create(sans_cx, schema);
  const fs::path texte = inst_.donnees() / "texte.db";
  std::ofstream(texte) << "Nom;Nature;Latitude;Longitude\nL1;2;47;-3\n";
  for (const auto& f : {sans_cx, texte}) {
    choisir(f);
    action(m, "Rechercher_dessins")->trigger();
    EXPECT_EQ(messages(m28), 1) << f;
    EXPECT_TRUE(points().empty()) << f;
  }

  // The saved file brings every point back, drawn again.
  choisir(copie);
  action(m, "Rechercher_dessins")->trigger();
  EXPECT_EQ(messages(m28), 0);
  const auto pts = points();
  ASSERT_EQ(pts.size(), 5u);
  EXPECT_EQ(pts[3].nom, "L2");
  EXPECT_EQ(pts[3].nature, Nature::Ligne);
  s().redessiner();
  EXPECT_GT(pixels_changes(s().vue().image(), s().vue().image_propre(), c + QPoint(-85, -80), 2), 0);
  EXPECT_GT(pixels_changes(s().vue().image(), s().vue().image_propre(), c + QPoint(100, 65), 2), 0);
}

TEST_F(Tx25Dessin, PicturesOfTheToolWindowAndOfAChartWithALineAndAZone) {
  ouvrir();
  auto& f = s().fenetre();
  f.resize(1280, 800);
  QApplication::processEvents();
  const QPoint c = centre();
  dessiner("Lignes", {c + QPoint(-260, 120), c + QPoint(-160, 40), c + QPoint(-40, 90), c + QPoint(60, 10)}, 12);
  dessiner("Zones", {c + QPoint(80, -160), c + QPoint(260, -120), c + QPoint(220, 20), c + QPoint(100, -20)}, 9);
  f.onglets->setCurrentIndex(ModuleInteraction::kRoutes);
  outil("Zones")->click();
  auto* t = tdessin();
  ASSERT_NE(t, nullptr);
  s().redessiner();
  QApplication::processEvents();
  for (auto [w, nom] : {std::pair<QWidget*, const char*>{t, "tdessin"}, {&f, "tx25_dessins"}}) {
    const QImage image = w->grab().toImage();
    ASSERT_FALSE(image.isNull()) << nom;
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom;
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom;
    }
  }
  t->close();
}

}  // namespace
}  // namespace corvel::scenarios
