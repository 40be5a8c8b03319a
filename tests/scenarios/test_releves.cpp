// The readings as the skipper reaches them: the button "Relevés" of the
// "Navigation" page, a reading after each automatic logbook entry (with the
// GSM program's message), at each position instead while "Enregistr.
// polaires" is checked, a reading recorded as a mark, the ship's readings
// deleted on Yes, and the anchor watch started and ended from the window.
// With CORVEL_CAPTURES_DIR set, the window is pictured there.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>

#include "alvo/mouillage/module_mouillage.hpp"
#include "alvo/navdata/marques.hpp"
#include "alvo/noyau/fenetre_tx25.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "alvo/releves/ui/releves.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::releves::ui::Treleves;

class Tx25Releves : public Scenario {
 protected:
  Treleves& ouvrir_releves() {
    auto* b = s().fenetre().page_navigation->findChild<QPushButton*>(QStringLiteral("Releves"));
    EXPECT_NE(b, nullptr);
    if (b) QTest::mouseClick(b, Qt::LeftButton);
    Treleves* f = nullptr;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<Treleves*>(w)) f = t;
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(f && f->isVisible());
    return *f;
  }
  int releves_de(const std::string& nom) {
    if (!fs::exists(table("releves.db"))) return 0;
    auto t = platform::Table::open(table("releves.db"));
    t.set_filter({{"Identification", platform::Value(nom)}});
    return t.record_count();
  }
  void ligne(const char* nom_table, const char* champ, const std::string& navire) {
    auto t = platform::Table::open_or_create(
        table(nom_table), {{{champ, platform::FieldType::Text, 20}, {"Texte", platform::FieldType::Text, 40}}, {}});
    t.append();
    t.set_string(champ, navire);
    t.post();
  }
  int lignes_de(const char* nom_table, const char* champ, const std::string& navire) {
    auto t = platform::Table::open(table(nom_table));
    t.set_filter({{champ, platform::Value(navire)}});
    return t.record_count();
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01);
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png"));
  }
};

TEST_F(Tx25Releves, AReadingFollowsEachLogbookEntryOrEachPositionForPolars) {
  ouvrir();
  const std::string nom = s().navire().nom;
  auto& f = ouvrir_releves();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("Relevés"));
  EXPECT_EQ(f.Onglets->tabText(0), QStringLiteral("Dernier relevé"));
  EXPECT_EQ(f.Label_nom->text().toStdString(), nom);
  const int avant = releves_de(nom);

  // The logbook tick: one entry, one reading, shown at once.
  ASSERT_TRUE(s().journal().entree_auto());
  EXPECT_EQ(releves_de(nom), avant + 1);
  EXPECT_FALSE(f.Edit_date->text().isEmpty());
  EXPECT_EQ(f.Edit_latitude->text().toStdString(),
            shared::position_vers_textes(s().navire().position.latitude, s().navire().position.longitude).latitude);

  // The GSM program's message goes into the next reading; its file goes.
  std::ofstream(donnees_ / "alvogsm.txt", std::ios::binary) << "Arriv\xE9" "e Groix\r\n";
  ASSERT_TRUE(s().journal().entree_auto());
  EXPECT_EQ(releves_de(nom), avant + 2);
  EXPECT_EQ(f.Edit_informations->text(), QStringLiteral("Arrivée Groix"));
  EXPECT_FALSE(fs::exists(donnees_ / "alvogsm.txt"));
  capturer(f, "releves");

  // Polars: no reading on the logbook tick, one per new position.
  f.Enregistr_polaires->setChecked(true);
  EXPECT_TRUE(f.Enregistrer->isHidden());
  EXPECT_TRUE(f.Enregistrer_marque->isHidden());
  ASSERT_TRUE(s().journal().entree_auto());
  EXPECT_EQ(releves_de(nom), avant + 2);
  const auto p = s().navire().position;
  cycle(rmc(p, 5.0));
  cycle(rmc({p.latitude + 0.01, p.longitude}, 5.0));
  EXPECT_EQ(releves_de(nom), avant + 4);
  cycle();  // no position in this cycle
  EXPECT_EQ(releves_de(nom), avant + 4);

  // Unchecked: positions record nothing; the button records one.
  f.Enregistr_polaires->setChecked(false);
  EXPECT_FALSE(f.Enregistrer->isHidden());
  cycle(rmc(p, 5.0));
  EXPECT_EQ(releves_de(nom), avant + 4);
  QTest::mouseClick(f.Enregistrer, Qt::LeftButton);
  EXPECT_EQ(releves_de(nom), avant + 5);
}

TEST_F(Tx25Releves, ARecordedMarkAndTheDeletionOfTheShipsReadings) {
  ouvrir();
  const std::string nom = s().navire().nom;
  auto& f = ouvrir_releves();

  // As a mark: the first free "M" name, at the ship.
  alvo::navdata::Marques marques(donnees_);
  int n = 1;
  while (marques.exist_marque("M" + std::to_string(n))) ++n;
  QTest::mouseClick(f.Enregistrer_marque, Qt::LeftButton);
  const auto m = marques.lire("M" + std::to_string(n));
  ASSERT_TRUE(m);
  EXPECT_NEAR(m->position.latitude, s().navire().position.latitude, 1e-7);
  EXPECT_NEAR(m->position.longitude, s().navire().position.longitude, 1e-7);

  // Deleted on Yes: the ship's readings, events and connections, not others'.
  QTest::mouseClick(f.Enregistrer, Qt::LeftButton);
  ASSERT_GE(releves_de(nom), 1);
  {
    auto t = platform::Table::open(table("releves.db"));
    t.append();
    t.set_string("Identification", "Autre");
    t.post();
  }
  ligne("log.db", "Identification", nom);
  ligne("log.db", "Identification", "Autre");
  ligne("connexion.db", "Utilisateur", nom);
  ligne("connexion.db", "Utilisateur", "Autre");
  auto repondre = [](QMessageBox::StandardButton choix) {
    QTimer::singleShot(0, [choix] {
      for (auto* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && w->objectName() == "Question_supprimer")
          b->button(choix)->click();
    });
  };
  repondre(QMessageBox::No);
  QTest::mouseClick(f.Supprimer, Qt::LeftButton);
  EXPECT_GE(releves_de(nom), 1);
  repondre(QMessageBox::Yes);
  QTest::mouseClick(f.Supprimer, Qt::LeftButton);
  EXPECT_EQ(releves_de(nom), 0);
  EXPECT_EQ(releves_de("Autre"), 1);
  EXPECT_EQ(lignes_de("log.db", "Identification", nom), 0);
  EXPECT_EQ(lignes_de("log.db", "Identification", "Autre"), 1);
  EXPECT_EQ(lignes_de("connexion.db", "Utilisateur", nom), 0);
  EXPECT_EQ(lignes_de("connexion.db", "Utilisateur", "Autre"), 1);
  EXPECT_TRUE(f.Edit_date->text().isEmpty());
}

TEST_F(Tx25Releves, TheAnchorWatchStartsAndEndsFromTheWindow) {
  ouvrir();
  auto& f = ouvrir_releves();
  auto& m = s().mouillage();
  EXPECT_EQ(f.Mouillage->text(), QString::fromUtf8(alvo::mouillage::kActiver));
  QTest::mouseClick(f.Mouillage, Qt::LeftButton);
  EXPECT_TRUE(m.actif());
  EXPECT_EQ(s().module_marques().wp().nom_actif(), "Mouillage");
  EXPECT_EQ(f.Mouillage->text(), QString::fromUtf8(alvo::mouillage::kDesactiver));
  m.question = [](const QString&) { return true; };
  // The other button ends it: this one follows.
  m.bouton().click();
  EXPECT_FALSE(m.actif());
  EXPECT_EQ(f.Mouillage->text(), QString::fromUtf8(alvo::mouillage::kActiver));
  QTest::mouseClick(f.Mouillage, Qt::LeftButton);
  EXPECT_TRUE(m.actif());
  QTest::mouseClick(f.Mouillage, Qt::LeftButton);
  EXPECT_FALSE(m.actif());
  EXPECT_FALSE(alvo::navdata::Marques(donnees_).lire("Mouillage"));
}

}  // namespace
}  // namespace corvel::scenarios
