// The analysis of the readings as the skipper reaches it: "Analyser les
// releves" in the readings window opens "Preparation des relevés" on the
// chosen source, walks the ship's readings, marks the window of time on the
// chart, prepares the comparison copy, writes the simulator's file and
// starts it, and its close puts things back. Also the close refused over
// 5000 readings, and the fleet's reading asked by the GSM side (1326).
#include <QApplication>
#include <QChartView>
#include <QLineSeries>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include "alvo/releves/module_releves.hpp"
#include "alvo/releves/schema_releves.hpp"
#include "alvo/releves/ui/preparation_releves.hpp"
#include "alvo/releves/ui/releves.hpp"
#include "alvo/track/module_track.hpp"
#include "attente.hpp"
#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::releves::ui::Tpreparation_releves;
using alvo::releves::ui::Treleves;
using shared::DateTime;

class Tx25Analyse : public Scenario {
 protected:
  Treleves& ouvrir_releves() {
    auto* b = s().fenetre().page_navigation->findChild<QPushButton*>(QStringLiteral("Releves"));
    EXPECT_NE(b, nullptr);
    if (b) QTest::mouseClick(b, Qt::LeftButton);
    return s().releves().fenetre();
  }
  // `n` readings of `nom` every `minutes`, from 10:00 on 1 June 2025, the
  // true wind 40° off a north heading.
  void ecrire_releves(const std::string& nom, int n, int minutes) {
    auto t = platform::Table::open_or_create(table("releves.db"), alvo::releves::schema_releves());
    platform::TableTransaction tr(t);
    for (int i = 0; i < n; ++i) {
      t.append();
      t.set_string("Identification", nom);
      t.set_string("Date", DateTime(DateTime::from_civil(2025, 6, 1, 10).days() + i * minutes / 1440.0).to_table_text());
      t.set_float("vitesse_fond", 5 + i % 3);
      t.set_float("vent_reel_origine", 40);
      t.set_float("cap_surface", 0);
      t.set_float("latitude", s().navire().position.latitude + i * 0.001);
      t.set_float("longitude", s().navire().position.longitude);
      t.post();
    }
    tr.commit();
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01);
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png"));
  }
  static QString message() {
    QString texte;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible()) {
        texte = b->windowTitle() + " | " + b->text();
        b->close();
      }
    return texte;
  }
};

TEST_F(Tx25Analyse, TheAnalysisWalksTheShipsReadingsAndItsClosePutsThingsBack) {
  ouvrir();
  const std::string nom = s().navire().nom;
  ecrire_releves(nom, 13, 15);  // 10:00 to 13:00
  ecrire_releves("Autre navire", 3, 15);
  auto& f = ouvrir_releves();
  f.Releves_en_cours->click();
  ASSERT_FALSE(f.Enregistr_polaires->isChecked());

  QTest::mouseClick(f.Analyser, Qt::LeftButton);
  Tpreparation_releves& p = s().releves().preparation();
  ASSERT_TRUE(p.isVisible());
  EXPECT_FALSE(f.isVisible());
  EXPECT_TRUE(f.Enregistr_polaires->isChecked());
  const auto source = table("releves.db");
  EXPECT_EQ(p.windowTitle(), QString::fromStdString(source.string()) + " -" + QString::fromStdString(nom) + "-");
  // The working copy in the common folder, refilled from the source.
  const auto copie = platform::common_folder() / "releves.db";
  ASSERT_TRUE(fs::exists(copie));
  EXPECT_EQ(platform::Table::open(copie).record_count(), 16);
  // 3 hours of readings: 4 × round(3 + 1) quarters at most; one quarter shown, at the end.
  EXPECT_EQ(p.ScrollBar_intervalle->maximum(), 16);
  EXPECT_EQ(p.ScrollBar_intervalle->value(), 1);
  EXPECT_EQ(p.Label_du->text(), QStringLiteral("Du: 01/06/2025 12:45:00"));
  EXPECT_EQ(p.Serie_valeurs->count(), 2);  // 12:45 and 13:00

  // One hour from the start: 10:00 to 11:00, five readings, 5, 6, 7, 5, 6.
  p.ScrollBar_intervalle->setValue(4);
  QTest::mouseClick(p.Debut, Qt::LeftButton);
  capturer(p, "preparation_releves");
  EXPECT_EQ(p.Label_du->text(), QStringLiteral("Du: 01/06/2025 10:00:00"));
  EXPECT_EQ(p.Label_au->text(), QStringLiteral("Au: 01/06/2025 11:00:00"));
  EXPECT_EQ(p.Serie_valeurs->count(), 5);
  EXPECT_EQ(p.Label_moy->text(), QStringLiteral("Moy: 5,80"));
  // The chart draws that span of the track in red.
  const auto& periode = s().trace().periode_analyse();
  ASSERT_TRUE(periode);
  EXPECT_EQ(periode->first.to_short_text(), "01/06/2025 10:00:00");
  QTest::mouseClick(p.Suivant, Qt::LeftButton);
  EXPECT_EQ(p.Label_du->text(), QStringLiteral("Du: 01/06/2025 11:00:00"));
  QTest::mouseClick(p.Precedent, Qt::LeftButton);
  EXPECT_EQ(p.Label_du->text(), QStringLiteral("Du: 01/06/2025 10:00:00"));

  // Comparison: the copy prepared (this ship only), handed over, then the workbook.
  std::vector<std::pair<fs::path, bool>> comparaisons;
  s().releves().comparer = [&](const fs::path& c, bool reference) { comparaisons.emplace_back(c, reference); };
  QTest::mouseClick(p.Comparer_reference, Qt::LeftButton);
  ASSERT_EQ(comparaisons.size(), 1u);
  EXPECT_EQ(comparaisons[0], std::make_pair(copie, true));
  EXPECT_EQ(platform::Table::open(copie).record_count(), 13);
  // No workbook in this installation: said.
  EXPECT_TRUE(message().contains(QStringLiteral("relevés.xls")));

  // The simulator: the window's readings in util/parametres.txt, then util/simu started there.
  const auto util = donnees_ / "util";
  fs::create_directories(util);
  {
    std::ofstream simu(util / "simu");
    simu << "#!/bin/sh\npwd > lance.txt\n";
  }
  fs::permissions(util / "simu", fs::perms::owner_all);
  QTest::mouseClick(p.Simulation, Qt::LeftButton);
  std::ifstream parametres(util / "parametres.txt");
  std::string ligne;
  int lignes = 0;
  while (std::getline(parametres, ligne)) ++lignes;
  EXPECT_EQ(lignes, 1 + 5);
  ASSERT_TRUE(support::attendre([&] { return fs::exists(util / "lance.txt"); }));

  // "-->" narrows the window to 395 pixels 5 at a time, then widens it back.
  const int large = p.width();
  QTest::mouseClick(p.Glisser, Qt::LeftButton);
  EXPECT_EQ(p.Glisser->text(), QStringLiteral("<-"));
  ASSERT_TRUE(support::attendre([&] { return !p.Timer_glisse.isActive(); }));
  EXPECT_EQ(p.width(), Tpreparation_releves::kLargeurEtroite);
  QTest::mouseClick(p.Glisser, Qt::LeftButton);
  EXPECT_EQ(p.Glisser->text(), QStringLiteral("->"));
  ASSERT_TRUE(support::attendre([&] { return !p.Timer_glisse.isActive(); }));
  EXPECT_EQ(p.width(), Tpreparation_releves::kLargeurLarge);
  EXPECT_GE(large, Tpreparation_releves::kLargeurEtroite);

  // The close: settings kept, polars recording as before, no red span.
  p.close();
  EXPECT_FALSE(f.Enregistr_polaires->isChecked());
  EXPECT_FALSE(s().trace().periode_analyse());
  platform::Registry reg;
  EXPECT_EQ(reg.read_string(platform::kKeyCorvel, platform::kSectionAlvo, "Aninterval", ""), "4");
  EXPECT_EQ(reg.read_string(platform::kKeyCorvel, platform::kSectionAlvo, "Anfichier", ""), source.string());
}

TEST_F(Tx25Analyse, OverFiveThousandReadingsTheCloseIsRefusedOnTheManagementPage) {
  ouvrir();
  ecrire_releves(s().navire().nom, 1, 1);
  // 5000 more in one statement.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(table("releves.db").string().c_str(), &db), SQLITE_OK);
  const char* sql =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
      "INSERT INTO releves (Identification, Date) SELECT Identification, Date FROM releves, n";
  char* erreur = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &erreur);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << (erreur ? erreur : "");
  ASSERT_EQ(platform::Table::open(table("releves.db")).record_count(), 5001);
  QString vu;
  QTimer::singleShot(0, [&vu] { vu = message(); });
  EXPECT_FALSE(s().fenetre().close());
  EXPECT_EQ(vu, QStringLiteral("Contrôle système | Votre fichier de relevés dépasse 5000 enregistrements\r"
                               "Vous devez l'archiver"));
  EXPECT_TRUE(s().fenetre().isVisible());
  auto& f = s().releves().fenetre();
  EXPECT_TRUE(f.isVisible());
  EXPECT_EQ(f.Onglets->currentWidget(), f.Page_gestion);
  // Archived (here: deleted), the close goes through.
  ASSERT_EQ(sqlite3_open(table("releves.db").string().c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "DELETE FROM releves", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(s().fenetre().close());
}

class Tx25AnalyseFlotte : public Tx25Analyse {
 protected:
  Session& ouvrir_flotte() {
    session_ = std::make_unique<Session>(alvo::Mode::Flotte, donnees_);
    EXPECT_TRUE(session_->creer());
    session_->montrer();
    session_->boucle().tick_pre_lecture();
    return *session_;
  }
  int releves() {
    if (!fs::exists(table("releves.db"))) return 0;
    return platform::Table::open(table("releves.db")).record_count();
  }
};

TEST_F(Tx25AnalyseFlotte, TheGsmSideAsksAReadingInFleetModeOnly) {
  ouvrir_flotte();
  const int avant = releves();
  std::ofstream(donnees_ / "alvogsm.txt") << "Position demand\xE9" "e\r\n";
  EXPECT_EQ(s().crochet().traiter({1326, 0, 0}), 1);
  EXPECT_EQ(releves(), avant + 1);
  EXPECT_FALSE(s().boucle().timer_lecture_gps.isActive());
  // The GSM text went into that reading.
  auto t = platform::Table::open(table("releves.db"));
  t.last();
  EXPECT_EQ(t.as_string("Informations"), "Position demandée");
}

TEST_F(Tx25Analyse, TheGsmSideOnlyClearsItsTextInNormalMode) {
  ouvrir();
  const int avant = fs::exists(table("releves.db")) ? platform::Table::open(table("releves.db")).record_count() : 0;
  std::ofstream(donnees_ / "alvogsm.txt") << "Rien\r\n";
  EXPECT_EQ(s().crochet().traiter({1326, 0, 0}), 1);
  EXPECT_FALSE(fs::exists(donnees_ / "alvogsm.txt"));
  const int apres = fs::exists(table("releves.db")) ? platform::Table::open(table("releves.db")).record_count() : 0;
  EXPECT_EQ(apres, avant);
}

}  // namespace
}  // namespace corvel::scenarios
