// The ship information window and the true wind as the skipper meets them:
// opened from the ship menu and its button with both pages filled; the true
// wind of each cycle from the apparent wind received, an instrument's own
// true wind kept, nothing invented without wind; the tack commands of the
// ship menu; the wind settings of the registry at start.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstdlib>

#include "alvo/navire_vent/module_navire_vent.hpp"
#include "alvo/ownship/historique.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "shared/conversion.hpp"

namespace corvel::scenarios {
namespace {

using alvo::navire_vent::ModuleNavireVent;
namespace nv = alvo::navire_vent;

class Tx25NavireVent : public Scenario {
 protected:
  ModuleNavireVent& module() { return s().navire_vent(); }
  QAction* item(const char* nom) {
    auto* a = s().interaction().menus().navire->findChild<QAction*>(QLatin1String(nom));
    if (!a)
      for (auto* x : s().interaction().menus().navire->actions())
        if (x->objectName() == QLatin1String(nom)) a = x;
    return a;
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom.toStdString();
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png"));
  }
  // The last history row's value of a column.
  double historique(const char* colonne) {
    auto t = platform::Table::open(table("historique.db"));
    t.last();
    return t.as_float(colonne);
  }
  static std::string mwv_relatif(double angle, double vitesse) {
    char c[64];
    std::snprintf(c, sizeof c, "IIMWV,%.1f,R,%.1f,N,A", angle, vitesse);
    return phrase_nmea(c) + "\r\n";
  }
  static std::string mwd(double direction, double vitesse) {
    char c[64];
    std::snprintf(c, sizeof c, "IIMWD,%.1f,T,,M,%.1f,N,,", direction, vitesse);
    return phrase_nmea(c) + "\r\n";
  }
};

TEST_F(Tx25NavireVent, TheWindowOpensFromTheShipMenuAndItsButtonWithBothPagesFilled) {
  const shared::t_position depart{47.2875, -2.5125};
  position_depart(depart);
  ouvrir();
  s().fenetre().resize(1280, 800);
  cycle(rmc(depart, 6.0));
  auto* a = item("Informations_navire");
  ASSERT_NE(a, nullptr);
  a->trigger();
  auto& f = module().fenetre();
  ASSERT_TRUE(f.isVisible());
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Informations navire"));
  EXPECT_EQ(f.pages->currentWidget(), f.page_simulation);
  EXPECT_EQ(f.pages->tabText(0), QStringLiteral("Paramètres de simulation"));
  EXPECT_EQ(f.pages->tabText(1), QStringLiteral("Informations générales"));
  // The position fields read back as the ship's position.
  EXPECT_EQ(f.Edit1->text(), QStringLiteral("47"));
  EXPECT_EQ(f.Edit5->text(), QStringLiteral("N"));
  EXPECT_EQ(f.Edit3->text(), QStringLiteral("2"));
  EXPECT_EQ(f.Edit6->text(), QStringLiteral("W"));
  EXPECT_NEAR(f.Edit2->text().toDouble(), 17.25, 1e-3);
  EXPECT_NEAR(f.Edit4->text().toDouble(), 30.75, 1e-3);
  EXPECT_EQ(f.champ(nv::kFondCap)->text(), QStringLiteral(" 90"));
  EXPECT_EQ(f.champ(nv::kFondVitesse)->text(), QStringLiteral(" 6.0"));
  EXPECT_EQ(f.Edit9->text().toStdString(), s().navire().nom);
  EXPECT_EQ(f.champ(nv::kRemontee)->text(), QStringLiteral(" 45"));
  // The three groups the form keeps hidden.
  EXPECT_FALSE(f.groupe_fond->isVisible());
  EXPECT_FALSE(f.groupe_apparent->isVisible());
  f.barre(nv::kVentCap)->setValue(225);
  f.barre(nv::kVentVitesse)->setValue(145);
  f.barre(nv::kCourantCap)->setValue(90);
  f.barre(nv::kCourantVitesse)->setValue(12);
  EXPECT_EQ(f.champ(nv::kVentCap)->text(), QStringLiteral("225"));
  EXPECT_EQ(f.champ(nv::kVentVitesse)->text(), QStringLiteral(" 14.5"));
  capturer(f, "informations_navire_1");
  f.pages->setCurrentWidget(f.page_generale);
  capturer(f, "informations_navire_2");
  f.close();
  // The "Navigation" tools' button opens it as well, on its first page.
  auto* bouton = s().fenetre().page_navigation->findChild<QToolButton*>(QStringLiteral("SpeedButton20"));
  ASSERT_NE(bouton, nullptr);
  bouton->click();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.pages->currentWidget(), f.page_simulation);
}

TEST_F(Tx25NavireVent, PlacingTheShipAndRenamingItGoThroughTheRecordAndTheTables) {
  ouvrir();
  module().montrer();
  auto& f = module().fenetre();
  f.Edit1->setText("48");
  f.Edit2->setText("30,5");
  f.Edit5->setText("N");
  f.Edit3->setText("4");
  f.Edit4->setText("45.0");
  f.Edit6->setText("W");
  f.Button1->click();
  EXPECT_NEAR(s().navire().position.latitude, 48.0 + 30.5 / 60.0, 1e-9);
  EXPECT_NEAR(s().navire().position.longitude, -4.75, 1e-9);
  EXPECT_EQ(lignes("trace.db"), 0);
  // A longitude that does not read is told and left as it was.
  f.Edit3->setText("abc");
  f.Edit1->setText("47");
  f.Button1->click();
  QApplication::processEvents();
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text().toStdString(), alvo::texte_message_info(4));
  box->close();
  EXPECT_NEAR(s().navire().position.latitude, 47.0 + 30.5 / 60.0, 1e-9);
  EXPECT_NEAR(s().navire().position.longitude, -4.75, 1e-9);

  f.Edit9->setText("Kerlouan");
  f.Valider->click();
  EXPECT_EQ(s().navire().nom, "Kerlouan");
  EXPECT_EQ(s().journal().journal().Label_nom->text(), QStringLiteral("Kerlouan"));
  auto mobile = platform::Table::open(table("mobile.db"));
  mobile.first();
  EXPECT_EQ(mobile.as_string("Nom_court"), "Kerlouan");
}

TEST_F(Tx25NavireVent, TheTrueWindComesOnlyFromAReceivedWind) {
  const shared::t_position p{47.5, -3.0};
  position_depart(p);
  ouvrir();
  // 6 kn on 090 over the ground, apparent wind 15 kn 330 off the bow (from
  // 060): true wind 10.25 kn from 043 worked out on paper.
  cycle(rmc(p, 6.0) + mwv_relatif(330.0, 15.0));
  EXPECT_NEAR(s().navire().vent_apparent.direction, 60.0, 1e-9);
  EXPECT_NEAR(s().navire().vent_reel.longueur, 10.25, 0.1);
  EXPECT_NEAR(s().navire().vent_reel.direction, 43.0, 1.0);
  EXPECT_NEAR(historique("vent_reel_vitesse"), s().navire().vent_reel.longueur, 1e-9);
  EXPECT_NEAR(historique("vent_reel_origine"), s().navire().vent_reel.direction, 1e-9);

  // An instrument's true wind (MWD) is kept, with or without an apparent one.
  cycle(rmc(p, 6.0) + mwd(200.0, 18.0) + mwv_relatif(330.0, 15.0));
  EXPECT_EQ(s().navire().vent_reel.longueur, 18.0);
  EXPECT_EQ(s().navire().vent_reel.direction, 200.0);
  // A cycle without any wind leaves it: no wind is made from the boat's own
  // speed (that would be 6 kn from 270).
  cycle(rmc(p, 6.0));
  EXPECT_EQ(s().navire().vent_reel.longueur, 18.0);
  EXPECT_EQ(s().navire().vent_reel.direction, 200.0);
}

TEST_F(Tx25NavireVent, TheTackCommandsOfTheShipMenuFixTheWindAndActualiserFollows) {
  const shared::t_position p{47.5, -3.0};
  position_depart(p);
  ouvrir();
  cycle(rmc(p, 6.0));  // course 090, no current
  auto* babord = item("Fixer_vent_babord");
  auto* tribord = item("Fixer_vent_tribord");
  auto* grib = item("Fixer_vent_grib");
  auto* actualiser = item("Actualiser_vent");
  ASSERT_TRUE(babord && tribord && grib && actualiser);
  EXPECT_EQ(babord->text(), QStringLiteral("Fixer vent babord amure"));
  EXPECT_EQ(tribord->text(), QStringLiteral("Fixer vent tribord amure"));
  EXPECT_EQ(grib->text(), QStringLiteral("Fixer vent GRIB"));
  EXPECT_FALSE(actualiser->isEnabled());

  babord->trigger();
  EXPECT_TRUE(babord->isChecked());
  EXPECT_TRUE(actualiser->isEnabled());
  EXPECT_EQ(s().navire().vent_reel.direction, 45.0);  // 090 - 45
  EXPECT_EQ(s().navire().vent_reel.longueur, 10.0);
  auto& f = module().fenetre();
  EXPECT_EQ(f.barre(nv::kVentCap)->value(), 45);
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 100);
  // The fixed wind holds over the apparent wind of the next cycles.
  cycle(rmc(p, 6.0) + mwv_relatif(330.0, 15.0));
  EXPECT_EQ(s().navire().vent_reel.direction, 45.0);
  EXPECT_EQ(s().navire().vent_reel.longueur, 10.0);

  tribord->trigger();
  EXPECT_FALSE(babord->isChecked());
  EXPECT_TRUE(tribord->isChecked());
  EXPECT_EQ(s().navire().vent_reel.direction, 135.0);
  // A new close-hauled angle counts at "Actualiser".
  f.barre(nv::kRemontee)->setValue(40);
  EXPECT_EQ(s().navire().ravs, 40.0);
  actualiser->trigger();
  EXPECT_EQ(s().navire().vent_reel.direction, 130.0);

  // Clicked again: unticked, wind cleared, "Actualiser" off.
  tribord->trigger();
  EXPECT_FALSE(tribord->isChecked());
  EXPECT_FALSE(actualiser->isEnabled());
  EXPECT_EQ(s().navire().vent_reel.longueur, 0.0);
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 0);

  // Without the "Alvo GRIB" window the GRIB command does nothing.
  grib->trigger();
  EXPECT_FALSE(grib->isChecked());
  EXPECT_FALSE(actualiser->isEnabled());
  // With the window but no wind field near the ship: told, nothing ticked.
  platform::BusEndpoint visionneuse;
  visionneuse.register_title("Alvo GRIB");
  visionneuse.set_handler([](const platform::BusMessage&) -> std::int64_t { return 1; });
  visionneuse.set_ready(true);
  grib->trigger();
  EXPECT_FALSE(grib->isChecked());
  EXPECT_FALSE(actualiser->isEnabled());
  EXPECT_EQ(s().derniere_erreur(), "Pas de vent GRIB près du navire");
  visionneuse.unregister_title("Alvo GRIB");
}

TEST_F(Tx25NavireVent, RegistryWindSettingsOutOfRangeAreRefusedAndAFixedWindIsQuestioned) {
  {
    platform::Registry r(inst_.registre());
    r.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "remonte", 120);
    r.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent", 400);
    r.write_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent_f", 80);
  }
  ouvrir();
  auto& f = module().fenetre();
  EXPECT_EQ(f.barre(nv::kRemontee)->value(), 45);
  EXPECT_EQ(s().navire().ravs, 45.0);
  EXPECT_EQ(f.barre(nv::kVentCap)->value(), 0);
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 80);
  // Told on the status bar (the last of the two refused).
  EXPECT_NE(s().derniere_erreur().find("« vent » du registre hors limites (400)"), std::string::npos);
  // The fixed wind is questioned; "No" clears it.
  QApplication::processEvents();
  auto* box = s().fenetre().findChild<QMessageBox*>(QStringLiteral("Vent_fixe"));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->windowTitle(), QStringLiteral("Vent fixé"));
  EXPECT_EQ(box->text(), QStringLiteral("La force du vent est fixée. Voulez vous conserver cette valeur ?"));
  box->button(QMessageBox::No)->click();
  EXPECT_EQ(f.barre(nv::kVentVitesse)->value(), 0);

  // Values in range come back at the next start, as the close wrote them.
  f.barre(nv::kRemontee)->setValue(38);
  f.barre(nv::kVentCap)->setValue(270);
  s().fenetre().close();
  session_.reset();
  platform::Registry r(inst_.registre());
  EXPECT_EQ(r.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "remonte", -1), 38);
  EXPECT_EQ(r.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent", -1), 270);
  EXPECT_EQ(r.read_integer(platform::kKeyCorvel, platform::kSectionAlvo, "vent_f", -1), 0);
  ouvrir();
  EXPECT_EQ(s().navire().ravs, 38.0);
  EXPECT_EQ(module().fenetre().barre(nv::kVentCap)->value(), 270);
  EXPECT_EQ(s().fenetre().findChild<QMessageBox*>(QStringLiteral("Vent_fixe")), nullptr);
}

TEST_F(Tx25NavireVent, TheCloseHauledBarFollowsTheAngleThePolarSets) {
  const shared::t_position depart{47.2875, -2.5125};
  position_depart(depart);
  ouvrir();
  cycle(rmc(depart, 6.0));
  auto& n = const_cast<alvo::ownship::t_navire&>(s().navire());
  auto& f = module().fenetre();
  struct Cas {
    double ravs;  // as the polar's best upwind angle sets it
    bool par_ouverture;
    int barre;
    const char* texte;
  };
  for (const Cas c : {Cas{38.6, true, 39, " 39"}, {52.0, false, 52, " 52"}, {41.5, false, 42, " 42"}}) {
    SCOPED_TRACE(c.ravs);
    n.ravs = c.ravs;
    if (c.par_ouverture) {
      auto* a = item("Informations_navire");
      ASSERT_NE(a, nullptr);
      a->trigger();
    } else {
      cycle(rmc(depart, 6.0));
    }
    EXPECT_EQ(f.barre(nv::kRemontee)->value(), c.barre);
    EXPECT_EQ(f.champ(nv::kRemontee)->text(), QString::fromLatin1(c.texte));
    EXPECT_DOUBLE_EQ(s().navire().ravs, c.ravs) << "following the bar must not write the angle back";
  }
}

// "Vent " draws the wind symbol above the ship on the raster chart (the same
// drawing as on the vector pane).
TEST_F(Tx25NavireVent, TheWindItemDrawsTheWindSymbolAboveTheShip) {
  ouvrir();
  cycle(mwv_relatif(40.0, 12.0));
  QAction* vent = s().interaction().menus().vent;
  ASSERT_NE(vent, nullptr);
  // Above the ship, clear of its course line: overlay pixels against the clean chart.
  auto au_dessus = [this] {
    const auto px = s().vue().carte().geo_vers_pixel(s().navire().position, false);
    EXPECT_TRUE(px.dans_vue);
    return pixels_changes(s().vue().image(), s().vue().image_propre(), QPoint(px.x, px.y - 42), 15);
  };
  if (vent->isChecked()) vent->trigger();
  ASSERT_FALSE(s().vue().options.vent);
  s().redessiner();
  EXPECT_EQ(au_dessus(), 0);
  vent->trigger();
  ASSERT_TRUE(s().vue().options.vent);
  s().redessiner();
  EXPECT_GT(au_dessus(), 20);
}

}  // namespace
}  // namespace corvel::scenarios
