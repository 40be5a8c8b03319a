// The readings as the skipper reaches them: the button "Relevés" of the
// "Navigation" page, a reading after each automatic logbook entry (with the
// GSM program's message), at each position instead while "Enregistr.
// polaires" is checked, a reading recorded as a mark, the ship's readings
// deleted on Yes, archived with the logbook, appended to an archive and
// purged from "Gestion des relevés", and the anchor watch started and ended
// from the window.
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
#include "alvo/track/module_track.hpp"
#include "platform/ini_file.hpp"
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
  // The text of the visible message box, which is closed; empty without one.
  static QString message() {
    QString texte;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
        texte = b->windowTitle() + " | " + b->text();
        b->close();
      }
    return texte;
  }
  int lignes(const fs::path& f) { return platform::Table::open(f).record_count(); }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01);
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png"));
    }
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
  f.Onglets->setCurrentIndex(2);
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

TEST_F(Tx25Releves, ArchiveAppendAndPurgeFromTheManagementTab) {
  ouvrir();
  const std::string nom = s().navire().nom;
  auto& f = ouvrir_releves();
  EXPECT_EQ(f.Onglets->count(), 3);
  EXPECT_EQ(f.Onglets->tabText(1), QStringLiteral("Visualiser les relevés"));
  EXPECT_EQ(f.Onglets->tabText(2), QStringLiteral("Gestion des relevés"));
  f.Onglets->setCurrentIndex(1);
  EXPECT_EQ(f.Edit_espacement->text(), QStringLiteral("0,50"));
  capturer(f, "releves_visualiser");
  f.Onglets->setCurrentIndex(2);
  capturer(f, "releves_gestion");
  fs::create_directories(donnees_ / "Releves");
  QString choisi;
  f.choisir_fichier = [&choisi](const QString&, const QString&, bool) { return choisi; };

  // No archive selected: nothing to print.
  QTest::mouseClick(f.Imprimer_archive, Qt::LeftButton);
  EXPECT_EQ(message(), QStringLiteral("Impression relevés | Pas d'archive sélectionnée"));

  // Three entries, each with its reading.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s().journal().entree_auto());
  const int releves_avant = releves_de(nom);
  const int entrees_avant = lignes_de("journal.db", "Identification", nom);
  ASSERT_GE(releves_avant, 3);

  // Archived: the ship's readings and entries in the archive and its
  // logbook copy; the table and the logbook start again with one entry and
  // its reading.
  const fs::path archive = donnees_ / "Releves" / "croisiere";
  choisi = QString::fromStdString(archive.string());
  QTest::mouseClick(f.Archiver, Qt::LeftButton);
  EXPECT_EQ(message(), QStringLiteral("Achivage des relevés | Archivage terminé"));
  const fs::path archive_db = donnees_ / "Releves" / "croisiere.db";
  ASSERT_TRUE(fs::exists(archive_db));
  EXPECT_EQ(lignes(archive_db), releves_avant);
  EXPECT_EQ(lignes(donnees_ / "Releves" / "croisiere_journal.db"), entrees_avant);
  EXPECT_EQ(releves_de(nom), 1);
  EXPECT_EQ(lignes_de("journal.db", "Identification", nom), 1);

  // The same name again: refused, nothing deleted.
  QTest::mouseClick(f.Archiver, Qt::LeftButton);
  EXPECT_EQ(message(), QStringLiteral("Achivage des relevés | Ce fichier existe déjà"));
  EXPECT_EQ(releves_de(nom), 1);
  EXPECT_EQ(lignes(archive_db), releves_avant);

  // Appended: the current readings join the archive and stay.
  choisi = QString::fromStdString(archive_db.string());
  QTest::mouseClick(f.Ajouter_archive, Qt::LeftButton);
  EXPECT_EQ(message(), QStringLiteral("Achivage des relevés | Ajout à la base ") + choisi + QStringLiteral(" terminé"));
  EXPECT_EQ(lignes(archive_db), releves_avant + 1);
  EXPECT_EQ(releves_de(nom), 1);
  // A file that is no readings table: told, left as it was.
  choisi = QString::fromStdString(table("mark.db").string());
  const int marques = lignes(table("mark.db"));
  QTest::mouseClick(f.Ajouter_archive, Qt::LeftButton);
  EXPECT_TRUE(message().startsWith(QStringLiteral("Achivage des relevés | ")));
  EXPECT_EQ(lignes(table("mark.db")), marques);

  // Purged at the window's spacing: readings 0.2 NM apart north keep the
  // first and every third.
  const auto p = s().navire().position;
  for (int i = 1; i <= 9; ++i) {
    auto t = platform::Table::open(table("releves.db"));
    t.append();
    t.set_string("Identification", nom);
    t.set_float("latitude", p.latitude + i * 0.2 / 60.0);
    t.set_float("longitude", p.longitude);
    t.post();
  }
  f.Edit_espacement->setText(QStringLiteral("pas un nombre"));
  QTest::mouseClick(f.Purger, Qt::LeftButton);
  EXPECT_TRUE(message().contains(QStringLiteral("pas un nombre")));
  EXPECT_EQ(releves_de(nom), 10);
  f.Edit_espacement->setText(QStringLiteral("0,50"));
  QTest::mouseClick(f.Purger, Qt::LeftButton);
  EXPECT_EQ(message(), QString());
  EXPECT_EQ(releves_de(nom), 4);
}

TEST_F(Tx25Releves, TheHistoryTrackIsChosenFromTheWindow) {
  ouvrir();
  auto& f = ouvrir_releves();
  if (!f.Releves_en_cours->isEnabled())
    GTEST_SKIP() << "the session does not hand the track module to the readings window";
  auto& trace = s().trace();
  f.Onglets->setCurrentIndex(1);
  auto sponsor = [this] {
    return platform::IniFile(donnees_ / "sponsor.ini").read_string("Journal", "Releves", "");
  };

  // A radio button takes clicks on its label only: clicked as such.
  f.Releves_en_cours->click();
  EXPECT_EQ(trace.source(), alvo::track::SourceTrace::RelevesEnCours);
  EXPECT_EQ(fs::path(sponsor()).filename(), "releves.db");

  // The archive without one selected: told, back to none.
  f.Archive_selectionnee->click();
  EXPECT_EQ(message(), QStringLiteral("Visualiser les relevés | Veuillez sélectionner une archive"));
  EXPECT_EQ(trace.source(), alvo::track::SourceTrace::Aucun);
  EXPECT_TRUE(f.Aucun->isChecked());

  // Selected (confirmed with OK), then chosen.
  ASSERT_TRUE(s().journal().entree_auto());
  const fs::path archive = donnees_ / "Releves" / "a.db";
  fs::create_directories(archive.parent_path());
  fs::copy_file(table("releves.db"), archive);
  f.choisir_fichier = [&archive](const QString&, const QString&, bool) {
    return QString::fromStdString(archive.string());
  };
  QTimer::singleShot(0, [] {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) b->button(QMessageBox::Ok)->click();
  });
  QTest::mouseClick(f.Selectionner_archive, Qt::LeftButton);
  ASSERT_TRUE(trace.archive());
  EXPECT_EQ(*trace.archive(), archive);
  f.Archive_selectionnee->click();
  EXPECT_EQ(trace.source(), alvo::track::SourceTrace::Archive);
  EXPECT_EQ(fs::path(sponsor()), archive);

  // A click in the spacing field chooses none; a new spacing reaches the track.
  QTest::mouseClick(f.Edit_espacement, Qt::LeftButton);
  EXPECT_EQ(trace.source(), alvo::track::SourceTrace::Aucun);
  EXPECT_TRUE(f.Aucun->isChecked());
  f.Edit_espacement->setText(QStringLiteral("0,80"));
  emit f.Edit_espacement->editingFinished();
  EXPECT_DOUBLE_EQ(trace.espacement(), 0.8);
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
