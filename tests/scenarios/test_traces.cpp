// The boat's wake and its past readings on the chart, as the skipper sees
// them: the green recent track behind the boat (menu "Trace"), the history
// track of the readings with its interval dialog, and the details window
// opened by a click on a reading or kept on the last history row by
// "Analyse"; in fleet mode a picked reading goes to the repeaters' log.
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

#include "alvo/interaction/module_interaction.hpp"
#include "alvo/ownship/schemas.hpp"
#include "alvo/releves/ui/releves.hpp"
#include "alvo/track/ui/deftrace.hpp"
#include "alvo/track/ui/mess_date.hpp"
#include "attente.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "scenario.hpp"
#include "shared/contrats/messages.hpp"

namespace corvel::scenarios {
namespace {

using alvo::track::ui::Tdeftrace;
using alvo::track::ui::Tmess_date;
using shared::DateTime;


// Pixels within `rayon` of `p` of a colour near `c` that the clean chart
// does not have there.
int pixels_couleur(const QImage& image, const QImage& propre, QPoint p, int rayon, QColor c) {
  int n = 0;
  for (int dy = -rayon; dy <= rayon; ++dy)
    for (int dx = -rayon; dx <= rayon; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      // Points off the image (near its edges) and pixels the clean chart already has are skipped,
      // so only colour the overlay added counts; with rayon 2 that is at most the 25 pixels of a
      // 5×5 square.
      if (!image.valid(q) || image.pixel(q) == propre.pixel(q)) continue;
      const QColor v = image.pixelColor(q);
      // Each channel may differ by up to 20: for kVert (0,127,0) a pixel (15,140,10) counts,
      // (0,100,0) does not.
      if (std::abs(v.red() - c.red()) <= 20 && std::abs(v.green() - c.green()) <= 20 &&
          std::abs(v.blue() - c.blue()) <= 20)
        ++n;
    }
  return n;
}

// Colours looked for by the tests below: green for the recent track, dark blue for the history
// track of the readings.
const QColor kVert(0, 127, 0);
const QColor kHistorique(0, 0, 160);

// One row of "releves.db"; the numeric fields default to zero, so a row given only ship, position
// and date has no wind and no speeds.
struct Releve {
  std::string navire;
  shared::t_position position;
  DateTime date;
  double vent_origine = 0, vent = 0, cap_surface = 0, cap_fond = 0, surface = 0, fond = 0;
};

class Tx25Traces : public Scenario {
 protected:
  Tx25Traces() {
    // Every reading kept, whatever the chart's scale.
    platform::Registry(inst_.registre()).write_string(platform::kKeyCorvel, "ALVO", "deltreleves", "0");
  }
  // A position outside the view fails the expectation but the test goes on, and pixels_couleur
  // then finds nothing at the returned point.
  QPoint pixel(const shared::t_position& p) {
    const auto v = s().vue().carte().geo_vers_pixel(p, false);
    EXPECT_TRUE(v.dans_vue);
    return {v.x, v.y};
  }
  // Offsets are in pixels from the boat's pixel in the current view, so the positions are on
  // screen whatever the chart's scale; after a recentre, positions computed earlier no longer sit
  // at those offsets.
  shared::t_position pres_du_navire(int dx, int dy) {
    const auto& carte = s().vue().carte();
    const auto b = carte.geo_vers_pixel(s().navire().position, false);
    return carte.pixel_vers_geo(b.x + dx, b.y + dy);
  }
  // Rows are appended in the order given, so in a fresh table the fourth element becomes the
  // fourth record, which the click test below relies on.
  void ecrire_releves(const std::vector<Releve>& lignes) {
    auto t = platform::Table::open_or_create(table("releves.db"), alvo::ownship::schema_historique());
    for (const auto& l : lignes) {
      t.append();
      t.set_string("Identification", l.navire);
      t.set_float("latitude", l.position.latitude);
      t.set_float("longitude", l.position.longitude);
      t.set_string("Date", l.date.to_table_text());
      t.set_float("vent_reel_origine", l.vent_origine);
      t.set_float("vent_reel_vitesse", l.vent);
      t.set_float("cap_surface", l.cap_surface);
      t.set_float("cap_fond", l.cap_fond);
      t.set_float("vitesse_surface", l.surface);
      t.set_float("vitesse_fond", l.fond);
      t.post();
    }
  }
  // The readings window, opened by its button, where the history track is chosen.
  alvo::releves::ui::Treleves* releves() {
    // Without the button nothing is clicked, but the window is still looked up; choisir checks
    // that it is visible.
    auto* b = s().fenetre().findChild<QPushButton*>(QStringLiteral("Releves"));
    if (b) b->click();
    return s().fenetre().findChild<alvo::releves::ui::Treleves*>(QStringLiteral("Treleves"));
  }
  void choisir(const QString& texte) {
    auto* r = releves();
    ASSERT_TRUE(r && r->isVisible());
    r->Onglets->setCurrentIndex(1);  // "Visualiser les relevés"
    // "Définir la trace" is its own button and is tried first; otherwise the first visible radio
    // of Choix_source with exactly that text is clicked, so hidden choices such as "Journal" in
    // fleet mode are never picked.
    if (texte == r->Definir_trace->text()) {
      r->Definir_trace->click();
      return;
    }
    for (auto* b : r->Choix_source->buttons()) {
      if (b->text() == texte && b->isVisible()) {
        b->click();
        return;
      }
    }
    // A missing choice records a failure without stopping the test.
    ADD_FAILURE() << "pas de choix " << texte.toStdString();
  }
  Tmess_date* mess() { return s().fenetre().findChild<Tmess_date*>(QStringLiteral("Tmess_date")); }
  Tdeftrace* deftrace() { return s().fenetre().findChild<Tdeftrace*>(QStringLiteral("Tdeftrace")); }
  QAction* analyse() { return s().interaction().menus().carte->findChild<QAction*>(QStringLiteral("Analyse")); }
  // Message boxes are searched both among top-level widgets and among the main window's children,
  // and the first visible one whose text contains `texte` is returned; nullptr when none is shown.
  QMessageBox* boite(const QString& texte) {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && b->text().contains(texte)) return b;
    for (auto* b : s().fenetre().findChildren<QMessageBox*>())
      if (b->isVisible() && b->text().contains(texte)) return b;
    return nullptr;
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The bottom-right pixel is taken as the background colour, so a blank or single-colour
    // capture fails; the file is saved only when CORVEL_CAPTURES_DIR is set.
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom.toStdString();
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
  }
};

TEST_F(Tx25Traces, TheRecentTrackIsDrawnGreenBehindTheBoatWhenTraceIsTicked) {
  ouvrir();
  s().vue().options.poursuite = false;  // the view stays where the positions were taken
  std::vector<shared::t_position> sillage;
  // Five points stepping 40 px right and 25 px up from (-160, 90) off the boat; i = 4 gives (0,
  // -10).
  for (int i = 0; i < 5; ++i) sillage.push_back(pres_du_navire(-160 + 40 * i, 90 - 25 * i));
  // One RMC sentence at 4 knots per point, so the boat passes through each in turn.
  for (const auto& p : sillage) cycle(rmc(p, 4.0));
  ASSERT_NEAR(s().navire().position.latitude, sillage.back().latitude, 1e-4);

  // Unticked: nothing green between the positions.
  ASSERT_FALSE(s().vue().options.trace);
  s().redessiner();
  // Midpoint of two consecutive positions: four segments for five points, each searched in a 5×5
  // square.
  auto milieu = [&](int i) { return (pixel(sillage[i]) + pixel(sillage[i + 1])) / 2; };
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pixels_couleur(s().vue().image(), s().vue().image_propre(), milieu(i), 2, kVert), 0) << i;

  s().interaction().menus().trace->trigger();
  ASSERT_TRUE(s().vue().options.trace);
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(pixels_couleur(s().vue().image(), s().vue().image_propre(), milieu(i), 2, kVert), 0) << i;
  // The table keeps its rows; the drawing is the same after a full redraw
  // (list rebuilt from "trace.db").
  EXPECT_GE(lignes("trace.db"), 5);
  // A 3-pixel shift of the centre makes the chart redraw; milieu recomputes the pixels in the new
  // view, and the search widens to 7×7.
  s().vue().centrer_sur(s().vue().carte().pixel_vers_geo(s().vue().carte().vue_largeur / 2 + 3,
                                                         s().vue().carte().vue_hauteur / 2));
  s().vue().trace_navire();
  for (int i = 0; i < 4; ++i)
    EXPECT_GT(pixels_couleur(s().vue().image(), s().vue().image_propre(), milieu(i), 3, kVert), 0) << i;

  // The second trigger unticks "Trace", and the green segments are gone after the redraw.
  s().interaction().menus().trace->trigger();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pixels_couleur(s().vue().image(), s().vue().image_propre(), milieu(i), 3, kVert), 0) << i;
}

TEST_F(Tx25Traces, TheReadingsTrackAndTheDetailsOfAClickedReading) {
  ouvrir();
  s().vue().options.poursuite = false;
  const std::string nom = s().navire().nom;
  const DateTime maintenant = DateTime::now();
  // Hours become a fraction of days: heures(72) is three days before now, heures(2.5) is 0.104
  // day.
  const auto heures = [&](double h) { return DateTime(maintenant.days() - h / 24.0); };
  const auto vieux = pres_du_navire(-220, 40);
  const auto a = pres_du_navire(-180, -100);
  const auto autre = pres_du_navire(-130, 120);
  const auto b = pres_du_navire(-120, -60);
  const auto c = pres_du_navire(-60, -20);
  ecrire_releves({
      {nom, vieux, heures(72)},                                  // 1: three days back
      {nom, a, heures(3), 10, 8, 10, 10, 5, 5},                  // 2
      {"Autre navire", autre, heures(2.5)},                      // 3: another ship
      {nom, b, heures(2), 350, 14.2, 10, 40, 6.3, 5.9},          // 4
      {nom, c, heures(1), 100, 10, 10, 10, 5, 5},                // 5
  });
  s().redessiner();
  const auto& image = s().vue().image();
  const auto& propre = s().vue().image_propre();
  // Before any choice of source, no reading is drawn.
  EXPECT_EQ(pixels_couleur(image, propre, pixel(b), 3, kHistorique), 0);

  // "Archive sélectionnée" without an archive is refused.
  choisir(QStringLiteral("Archive sélectionnée"));
  auto* refus = boite(QStringLiteral("Veuillez sélectionner une archive"));
  ASSERT_TRUE(refus);
  refus->close();
  EXPECT_EQ(pixels_couleur(image, propre, pixel(b), 3, kHistorique), 0);

  choisir(QStringLiteral("Releves en cours"));
  // The choice leaves the interval unbounded: the old reading is drawn too.
  for (const auto& p : {vieux, a, b, c}) EXPECT_GT(pixels_couleur(image, propre, pixel(p), 3, kHistorique), 0);
  // The other ship's reading is searched in a narrower 5×5 square, as its pixel lies between the
  // boat's own readings.
  EXPECT_EQ(pixels_couleur(image, propre, pixel(autre), 2, kHistorique), 0) << "autre navire";
  // The last segment goes on to the boat.
  const QPoint vers_navire = (pixel(c) + pixel(s().navire().position)) / 2;
  EXPECT_GT(pixels_couleur(image, propre, vers_navire, 2, kHistorique), 0);

  // A click 9 pixels off the reading opens its details, record 4 of the table.
  cliquer(pixel(b) + QPoint(9, -9));
  auto* m = mess();
  ASSERT_TRUE(m);
  ASSERT_TRUE(m->isVisible());
  EXPECT_EQ(m->windowTitle().toStdString(), heures(2).to_short_text());
  // "20°" matches the gap between the wind origin 350 and the surface heading 10 of record 4; the
  // decimal comma follows the French display.
  EXPECT_EQ(m->Label_vent->text(), QString::fromUtf8("14,2 Knts  20°"));
  EXPECT_EQ(m->Vit_surface->text(), QStringLiteral("6,3"));
  EXPECT_EQ(m->Vit_fond->text(), QStringLiteral("5,9"));
  EXPECT_TRUE(m->Bouton->isVisible());
  // The details window sits at the left edge of the screen, 30 pixels below the top of the chart
  // area.
  EXPECT_EQ(m->x(), s().fenetre().screen()->geometry().left());
  EXPECT_EQ(m->y(), s().fenetre().zone_carte->mapToGlobal(QPoint(0, 0)).y() + 30);
  // The picture button hands record 4 to the repeaters' log window.
  support::Ecoute repetiteurs(std::string(contrats::kTitreRepetiteurs), inst_.environnement());
  ASSERT_TRUE(repetiteurs.demarree());
  m->Bouton->click();
  ASSERT_TRUE(support::attendre([&] { return repetiteurs.compte(contrats::vers_repetiteurs::kVersJournaux) >= 1; }));
  // The message's last field is the record number: 4 here, for the fourth row written.
  EXPECT_EQ(repetiteurs.recus().back(), (support::Ecoute::Message{1225, 1, 4}));
  capturer(*m, "mess_date");

  // Beside every point: nothing opens, the chart is dragged instead.
  m->close();
  // A click 10 pixels straight right opens nothing, while the click 9 pixels off on both axes
  // above did.
  cliquer(pixel(b) + QPoint(10, 0));
  EXPECT_FALSE(m->isVisible());
}

TEST_F(Tx25Traces, AnalyseKeepsTheDetailsOnTheLastHistoryRow) {
  ouvrir();
  // One RMC cycle so that "historique.db" has a last row for Analyse to show.
  cycle(rmc(pres_du_navire(10, 10), 4.0));
  auto* a = analyse();
  ASSERT_TRUE(a);
  ASSERT_TRUE(a->isCheckable());
  a->trigger();
  auto* m = mess();
  ASSERT_TRUE(m->isVisible());
  // Opened by Analyse, the details window has no picture button, unlike one opened by a click on a
  // reading.
  EXPECT_FALSE(m->Bouton->isVisible());
  auto h = platform::Table::open(table("historique.db"));
  h.last();
  EXPECT_EQ(m->windowTitle().toStdString(), DateTime::from_table_text(h.as_string("Date"))->to_short_text());
  // Closing the window stops the refresh and unticks the item.
  m->close();
  EXPECT_FALSE(a->isChecked());
  // A second trigger ticks the item and reopens the window; a third closes it and unticks it
  // again.
  a->trigger();
  ASSERT_TRUE(m->isVisible());
  a->trigger();
  EXPECT_FALSE(m->isVisible());
  EXPECT_FALSE(a->isChecked());
}

TEST_F(Tx25Traces, TheIntervalDialogWidensEditsAndRefusesABadDate) {
  ouvrir();
  s().vue().options.poursuite = false;
  const std::string nom = s().navire().nom;
  const auto a = pres_du_navire(-150, -80);
  const auto b = pres_du_navire(-90, -30);
  const DateTime jour = DateTime::from_civil(2026, 5, 10, 8);
  // Two readings six hours apart on the same day, at 08:00 and 14:00.
  ecrire_releves({{nom, a, jour}, {nom, b, DateTime::from_civil(2026, 5, 10, 14)}});
  choisir(QStringLiteral("Releves en cours"));  // unbounded: both drawn
  const auto& image = s().vue().image();
  const auto& propre = s().vue().image_propre();
  EXPECT_GT(pixels_couleur(image, propre, pixel(a), 3, kHistorique), 0);

  choisir(QStringLiteral("Définir la trace"));
  auto* d = deftrace();
  ASSERT_TRUE(d && d->isVisible());
  EXPECT_EQ(d->windowTitle(), QStringLiteral("Intervalle des traces"));
  // The dialog opens narrow; a click on "Début" widens it through timer_largeur, which is stopped
  // once it is past kLargeurOuverte.
  EXPECT_EQ(d->width(), Tdeftrace::kLargeurFermee);
  EXPECT_FALSE(d->Valider->isVisible());
  EXPECT_EQ(d->Label_debut->text(), QString::fromUtf8("Début"));
  EXPECT_EQ(d->Label_fin->text(), QStringLiteral("Fin"));

  QTest::mouseClick(d->Debut, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return d->width() > Tdeftrace::kLargeurOuverte; }));
  EXPECT_FALSE(d->timer_largeur.isActive());
  EXPECT_TRUE(d->Valider->isVisible());
  // The calendar's day at the scroll bar's hour.
  d->Calendrier->setSelectedDate(QDate(2026, 5, 10));
  d->Heure->setValue(11);
  EXPECT_EQ(d->Label_debut->text(), QStringLiteral("10/05/2026 11:00:00"));
  // The month buttons move the start one month forward and back, keeping the day and the hour.
  QTest::mouseClick(d->Mois_plus, Qt::LeftButton);
  EXPECT_EQ(d->Label_debut->text(), QStringLiteral("10/06/2026 11:00:00"));
  QTest::mouseClick(d->Mois_moins, Qt::LeftButton);
  EXPECT_EQ(d->Label_debut->text(), QStringLiteral("10/05/2026 11:00:00"));
  capturer(*d, "deftrace");

  // A text that is no date is refused: the dialog stays, the track too.
  d->Label_fin->setText(QStringLiteral("32/13/2026"));
  QTest::mouseClick(d->Valider, Qt::LeftButton);
  auto* refus = boite(QStringLiteral("Date incorrecte"));
  ASSERT_TRUE(refus);
  refus->close();
  EXPECT_TRUE(d->isVisible());
  EXPECT_GT(pixels_couleur(image, propre, pixel(a), 3, kHistorique), 0);

  QTest::mouseClick(d->Fin, Qt::LeftButton);
  // "Toute la trace" resets the end to the unbounded "Fin"; the start stays at 11:00.
  QTest::mouseClick(d->Toute_la_trace, Qt::LeftButton);
  EXPECT_EQ(d->Label_fin->text(), QStringLiteral("Fin"));
  QTest::mouseClick(d->Valider, Qt::LeftButton);
  EXPECT_FALSE(d->isVisible());
  // From 11:00: the reading of 08:00 is no longer drawn, that of 14:00 is.
  EXPECT_EQ(pixels_couleur(image, propre, pixel(a), 2, kHistorique), 0);
  EXPECT_GT(pixels_couleur(image, propre, pixel(b), 3, kHistorique), 0);
}

TEST_F(Tx25Traces, BothTracksOnTheChart) {
  ouvrir();
  auto& f = s().fenetre();
  // The events are processed so the chart takes the new size before pres_du_navire computes any
  // pixel.
  f.resize(1280, 800);
  QApplication::processEvents();
  s().vue().options.poursuite = false;
  std::vector<Releve> releves;
  const DateTime maintenant = DateTime::now();
  // Eight readings one hour apart, the last one hour ago; y is -150 + 12·i·(i % 3), so i = 4 gives
  // -102 and i = 3 gives -114, a broken line.
  for (int i = 0; i < 8; ++i)
    releves.push_back({s().navire().nom, pres_du_navire(-300 + 35 * i, -150 + 12 * i * (i % 3)),
                       DateTime(maintenant.days() - (8 - i) / 24.0)});
  ecrire_releves(releves);
  std::vector<shared::t_position> sillage;
  // The wake zigzags: odd points are 12 px higher, so i = 1 gives 140 - 14 - 12 = 114.
  for (int i = 0; i < 8; ++i) sillage.push_back(pres_du_navire(-60 + 22 * i, 140 - 14 * i - (i % 2) * 12));
  for (const auto& p : sillage) cycle(rmc(p, 4.0));
  s().interaction().menus().trace->trigger();
  choisir(QStringLiteral("Releves en cours"));
  capturer(f, "tx25_traces");
}

class Tx25TracesFlotte : public Tx25Traces {
 protected:
  // The session is built in fleet mode over the same data folder instead of through ouvrir();
  // creer must succeed, then one pre-read tick runs before the test acts.
  Session& ouvrir_flotte() {
    session_ = std::make_unique<Session>(alvo::Mode::Flotte, donnees_);
    EXPECT_TRUE(session_->creer());
    session_->montrer();
    session_->boucle().tick_pre_lecture();
    return *session_;
  }
};

TEST_F(Tx25TracesFlotte, APickedReadingGoesToTheRepeatersWithoutTheWindow) {
  // The listener is started before the session opens.
  support::Ecoute repetiteurs(std::string(contrats::kTitreRepetiteurs), inst_.environnement());
  ASSERT_TRUE(repetiteurs.demarree());
  ouvrir_flotte();
  s().vue().options.poursuite = false;
  const std::string nom = s().navire().nom;
  const auto a = pres_du_navire(-120, -70);
  const auto b = pres_du_navire(-40, -90);
  const DateTime maintenant = DateTime::now();
  // The other ship's row comes first and shares position a, so the boat's reading at b is record
  // 3.
  ecrire_releves({{"Autre navire", a, maintenant}, {nom, a, maintenant}, {nom, b, maintenant}});
  s().redessiner();
  // The readings are shown from the start, "Journal" is not offered.
  const auto& image = s().vue().image();
  const auto& propre = s().vue().image_propre();
  EXPECT_GT(pixels_couleur(image, propre, pixel(b), 3, kHistorique), 0);
  auto* r = releves();
  ASSERT_TRUE(r);
  r->Onglets->setCurrentIndex(1);
  EXPECT_TRUE(r->Releves_en_cours->isVisible());
  EXPECT_FALSE(r->Journal->isVisible());
  r->close();
  capturer(s().fenetre(), "tx25_traces_flotte");

  cliquer(pixel(b));
  ASSERT_TRUE(support::attendre([&] { return repetiteurs.compte(contrats::vers_repetiteurs::kVersJournaux) >= 1; }));
  // Record 3, the third row written, is sent directly to the repeaters.
  EXPECT_EQ(repetiteurs.recus().back(), (support::Ecoute::Message{1225, 1, 3}));
  EXPECT_FALSE(mess()->isVisible());
}

}  // namespace
}  // namespace corvel::scenarios
