// The magnifier as the skipper reaches it: "Loupe" in the "Affichage" menu
// (floating where the registry had it) or docked at the right of the main
// window by message 1124 with wParam 1 from another program; "Détails"
// around the ship (the Gâvres chart in the demo, the world map far from any
// chart), the zoom bar one chart less detailed at each +1, "Courants"
// without an atlas, the floating limits, and the tide fields the tide window
// fills ("Voir l'onde de marée" shows it; three hours ahead turns Label1 red).
// With CORVEL_CAPTURES_DIR set, the window is pictured there.
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "alvo/loupe/ui/tloupe.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/targets/ui/fenetre_ais.hpp"
#include "alvo/tides/ui/tmar.hpp"
#include "attente.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::loupe::ModeLoupe;
using alvo::loupe::ui::TLoupe;

template <class W>
W& fenetre() {
  for (auto* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<W*>(w)) return *t;
  throw std::runtime_error("fenêtre absente");
}

class Tx25Loupe : public Scenario {
 protected:
  TLoupe& ouvrir_loupe() {
    QAction* loupe = nullptr;
    for (auto* a : s().fenetre().menuBar()->actions())
      if (a->menu() && a->text() == QStringLiteral("Affichage"))
        for (auto* b : a->menu()->actions())
          if (b->objectName() == QStringLiteral("Loupe")) loupe = b;
    if (!loupe) throw std::runtime_error("pas d'entrée Loupe");
    loupe->trigger();
    auto& l = fenetre<TLoupe>();
    EXPECT_TRUE(l.isVisible());
    return l;
  }
  void capturer(QWidget& w, const char* nom) {
    if (const char* dir = std::getenv("CORVEL_CAPTURES_DIR")) {
      QTest::qWait(100);
      w.grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QString::fromLatin1(nom));
    }
  }
};

TEST_F(Tx25Loupe, DetailsAroundTheShipAndTheZoomBarStepsOut) {
  ouvrir();
  auto& l = ouvrir_loupe();
  EXPECT_EQ(l.windowTitle(), QStringLiteral("Détails"));
  EXPECT_TRUE(l.details->isChecked());
  EXPECT_TRUE(l.centrer->isChecked());
  EXPECT_TRUE(l.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(l.dernier_rendu().nom, "GAVRES");
  EXPECT_FALSE(l.dernier_rendu().pas_de_carte);
  // The picture is drawn: not a blank image.
  EXPECT_GT(part_non_unie(l.image(), qRgb(255, 255, 255)), 0.2);
  capturer(l, "loupe_details_gavres.png");
  // Each +1 goes one chart out from the one shown; -1 comes back.
  const char* attendus[] = {"LORIENT", "GROIXQUI", "BRETSUD", "Monde", "Monde"};
  for (const char* nom : attendus) {
    l.zoom_bar->setValue(1);
    EXPECT_EQ(l.zoom_bar->value(), 0);
    EXPECT_EQ(l.dernier_rendu().nom, nom);
  }
  l.zoom_bar->setValue(-1);
  EXPECT_EQ(l.dernier_rendu().nom, "GAVRES");
  // The same picture again costs no decoding.
  const int decodages = l.carte().cache.decodages();
  l.zoom_bar->setValue(1);
  l.zoom_bar->setValue(-1);
  EXPECT_EQ(l.carte().cache.decodages(), decodages);
}

TEST_F(Tx25Loupe, WorldMapFarFromChartsAndNoAtlasForCurrents) {
  position_depart({10.0, -30.0});
  ouvrir();
  auto& l = ouvrir_loupe();
  EXPECT_EQ(l.dernier_rendu().nom, "Map");
  l.courants->trigger();
  EXPECT_EQ(l.windowTitle(), QStringLiteral("Courants"));
  EXPECT_FALSE(l.zoom_bar->isVisible());
  EXPECT_TRUE(l.dernier_rendu().rien_ici);
  l.satellites->trigger();
  EXPECT_EQ(l.windowTitle(), QStringLiteral("Photos satellites"));
}

TEST_F(Tx25Loupe, SatellitePictureOfTheDemoWhenOfferedToTheMagnifier) {
  {
    auto t = platform::Table::open(table("cartes.db"));
    ASSERT_TRUE(t.locate("Carte", platform::Value(std::string("SATGAVRE"))));
    t.edit();
    t.set_float("Visible", 1);
    t.post();
  }
  ouvrir();
  auto& l = ouvrir_loupe();
  l.satellites->trigger();
  EXPECT_EQ(l.dernier_rendu().nom, "SATGAVRE");
  EXPECT_FALSE(l.dernier_rendu().pas_de_carte);
  EXPECT_GT(part_non_unie(l.image(), qRgb(255, 255, 255)), 0.5);
  // "Détails" never takes a picture.
  l.details->trigger();
  EXPECT_EQ(l.dernier_rendu().nom, "GAVRES");
}

TEST_F(Tx25Loupe, AisItemHidesTheMagnifierForTheAisList) {
  ouvrir();
  auto& l = ouvrir_loupe();
  l.ais->trigger();
  EXPECT_FALSE(l.isVisible());
  EXPECT_TRUE(fenetre<alvo::targets::ui::TAIS>().isVisible());
}

TEST_F(Tx25Loupe, FloatingLimitsAndTheRegistryAtClose) {
  ouvrir();
  auto& l = ouvrir_loupe();
  l.resize(100, 2000);
  EXPECT_EQ(l.size(), QSize(250, 1000));
  l.resize(300, 400);
  l.close();
  platform::Registry r;
  EXPECT_EQ(r.read_integer("Software\\Corvel", "ALVO", "widthloupe", 0), 300);
  EXPECT_EQ(r.read_integer("Software\\Corvel", "ALVO", "heightloupe", 0), 400);
}

TEST_F(Tx25Loupe, DockedByMessage1124FromAnotherProgram) {
  ouvrir();
  support::Programme p(CORVEL_BIN_DIR "/alvoctl", inst_.environnement(), donnees_, inst_.racine() / "alvoctl.err");
  ASSERT_TRUE(p.demarrer({"post", "alvo_exe", "1124", "1", "1000"}));
  ASSERT_TRUE(support::attendre([&] { return !p.tourne(); }));
  ASSERT_EQ(p.code_sortie(), 0) << p.erreurs();
  auto& l = fenetre<TLoupe>();
  ASSERT_TRUE(support::attendre([&] { return l.isVisible() && l.amarree(); }));
  const int ecran = QGuiApplication::primaryScreen()->size().width();
  EXPECT_EQ(l.geometry().left(), ecran - 361);
  EXPECT_EQ(l.geometry().top(), 310);
  EXPECT_EQ(l.width(), 303);
  EXPECT_EQ(l.height(), std::max(s().fenetre().height() - 310, 250));
  // Docked, a resize is refused.
  l.resize(500, 500);
  EXPECT_EQ(l.width(), 303);
  capturer(l, "loupe_amarree.png");
  // "Loupe" from the menu shows it floating again, within its limits.
  ouvrir_loupe();
  EXPECT_FALSE(l.amarree());
  l.resize(100, 2000);
  EXPECT_EQ(l.size(), QSize(250, 1000));
}

TEST_F(Tx25Loupe, TideFieldsHoursAheadAndTheTideWindow) {
  ouvrir();
  auto& l = ouvrir_loupe();
  auto& t = fenetre<alvo::tides::ui::Tmar>();
  EXPECT_EQ(l.Edit1->text(), t.windowTitle());
  EXPECT_EQ(l.Edit3->text(), QStringLiteral("%1").arg(t.calcul().extremes_t().pm1.minute / 60, 2));
  EXPECT_TRUE(l.Label1->styleSheet().contains(QStringLiteral("0, 128, 0")));
  l.maintenant->setChecked(false);
  l.heures->setValue(3);
  EXPECT_TRUE(l.Label1->styleSheet().contains(QStringLiteral("255, 0, 0")));
  EXPECT_FALSE(t.loupe.maintenant);
  EXPECT_EQ(t.loupe.heures, 3);
  const QTime dans3h = QDateTime::currentDateTime().addSecs(3 * 3600).time();
  EXPECT_EQ(t.heure->text().trimmed().toInt(), dans3h.hour());
  EXPECT_FALSE(t.isVisible());
  l.voir_maree->click();
  EXPECT_TRUE(t.isVisible());
}

TEST_F(Tx25Loupe, CurrentsOnTheDemoAtlasFollowTheTideOfPortTudy) {
  support::executer(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(CORVEL_DATA_DIR "/../scripts/make_demo_atlas.py"),
                     QString::fromStdString(donnees_.string())},
                    inst_.environnement());
  ouvrir();
  auto& l = ouvrir_loupe();
  auto& t = fenetre<alvo::tides::ui::Tmar>();
  // The atlas page under the ship names the tide port: the tide window takes it at its early tick.
  ASSERT_TRUE(support::attendre([&] { return t.windowTitle() == QStringLiteral("PORT-TUDY"); }));
  EXPECT_EQ(l.Edit1->text(), QStringLiteral("PORT-TUDY"));
  l.courants->trigger();
  ASSERT_FALSE(l.dernier_rendu().rien_ici);
  ASSERT_FALSE(l.dernier_rendu().pas_de_carte);
  // The page is the one of the offset shown in Label1 (" + 2h 15 mn": 135 minutes after high water).
  const QString texte = l.Label1->text();
  ASSERT_GE(texte.size(), 11);
  const int minutes = texte.mid(2, 2).trimmed().toInt() * 60 + texte.mid(6, 2).trimmed().toInt();
  const int decalage = texte.at(1) == QLatin1Char('-') ? -minutes : minutes;
  int page = decalage >= 0 ? decalage / 60 * 60 : -((-decalage + 59) / 60 * 60);
  if (page < -360 || page > 360) page = -1;  // the second search took over: only check the name's form
  if (page != -1) {
    char nom[16];
    std::snprintf(nom, sizeof nom, "TUDY%c%03d", page < 0 ? 'M' : 'P', std::abs(page));
    EXPECT_EQ(l.dernier_rendu().nom, nom) << texte.toStdString();
  } else {
    EXPECT_EQ(l.dernier_rendu().nom.rfind("TUDY", 0), 0u);
  }
  EXPECT_EQ(lignes("courants.db"), 1);
  capturer(l, "loupe_courants.png");
  // Three hours ahead: Label1 turns red and the page moves with the offset.
  l.maintenant->setChecked(false);
  l.heures->setValue(3);
  EXPECT_TRUE(l.Label1->styleSheet().contains(QStringLiteral("255, 0, 0")));
  EXPECT_EQ(lignes("courants.db"), 1);
  EXPECT_EQ(l.dernier_rendu().nom.rfind("TUDY", 0), 0u);
}

}  // namespace
}  // namespace corvel::scenarios
