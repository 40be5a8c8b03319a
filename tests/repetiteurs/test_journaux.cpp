// The log window: the boat's rows of four tables, never created here, the
// editable column written back to the row shown even after the main program
// trimmed older rows, and the records 1225 asks for.
#include <QApplication>
#include <QTest>

#include "alvo/intake/schemas.hpp"
#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/journaux.hpp"
#include "repetiteurs/ui/tflog.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs::test {
namespace {

// Registered at static initialisation, so one QApplication exists before any test here builds a
// widget; the pointer is kept only so that the call runs.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

namespace vr = contrats::vers_repetiteurs;

// Adds one row to the log table, creating the file with the intake schema if it is missing. Every
// row falls on the same day at 10:minute, so a larger `minute` gives a later row; for example,
// minutes 0 to 3 give Alarme 0 to Alarme 3 in order.
void evenement(const fs::path& log, const std::string& navire, int minute, const std::string& nature) {
  auto t = platform::Table::open_or_create(log, alvo::intake::schema_log());
  t.append();
  t.set_string("Identification", navire);
  t.set_float("Type", 18);
  t.set_string("Nature", nature);
  t.set_string("Date", shared::DateTime::from_civil(2026, 6, 1, 10, minute, 0).to_table_text());
  t.post();
}

// Picks the entry for table `t` out of what `sources_journaux` returned; each test here asks only
// for tables that list holds.
const SourceJournal& source(const std::vector<SourceJournal>& s, TableJournal t) {
  return *std::find_if(s.begin(), s.end(), [&](const SourceJournal& x) { return x.table == t; });
}

// One case for the readings file: the path given as if read from the ini file, and the file that
// must be used.
struct CasReleves {
  std::string ini;
  std::string attendu;  // relative to the data folder
};

class Releves : public ::testing::TestWithParam<CasReleves> {};

// A path from the ini file is kept only when it lands inside the data folder. An empty path, an
// absolute path elsewhere and a `..` path all fall back to bd/releves.db. Both sides go through
// `weakly_canonical`, so a relative and an absolute spelling of the same file compare equal.
TEST_P(Releves, SeulementDansLeDossierDeDonnees) {
  TempDir d;
  fs::create_directories(d.path() / "bd");
  // A leading "@" marks a case whose path is made absolute under the temporary folder; `rfind` at
  // position 0 only tests for that prefix.
  const std::string ini =
      GetParam().ini.rfind("@", 0) == 0 ? (d.path() / GetParam().ini.substr(1)).string() : GetParam().ini;
  const auto s = sources_journaux(d.path(), ini);
  EXPECT_EQ(fs::weakly_canonical(source(s, TableJournal::Releves).fichier),
            fs::weakly_canonical(d.path() / GetParam().attendu));
}

INSTANTIATE_TEST_SUITE_P(Journaux, Releves,
                         ::testing::Values(CasReleves{"", "bd/releves.db"}, CasReleves{"/etc/passwd", "bd/releves.db"},
                                           CasReleves{"../ailleurs.db", "bd/releves.db"},
                                           CasReleves{"bd/Autres.db", "bd/Autres.db"},
                                           CasReleves{"@bd/Releves.db", "bd/Releves.db"}));

// The view holds only Aurore's four rows; Borée's row is filtered out. The editable column is
// index 2, Action_corrective.
TEST(Journaux, LigneModifieeRetrouveeApresUneCoupe) {
  TempDir d;
  const auto log = d.path() / "bd" / "log.db";
  fs::create_directories(log.parent_path());
  for (int i = 0; i < 4; ++i) evenement(log, "Aurore", i, "Alarme " + std::to_string(i));
  evenement(log, "Borée", 9, "Autre navire");
  const auto s = sources_journaux(d.path(), "");
  const auto& src = source(s, TableJournal::Evenements);
  const VueTable v = lire_journal(src, "Aurore");
  ASSERT_EQ(v.lignes.size(), 4u);
  EXPECT_EQ(v.colonnes, (std::vector<std::string>{"Date", "Nature", "Action_corrective"}));
  EXPECT_EQ(v.colonne_modifiable, 2);
  {
    // alvo_exe trims the two oldest rows meanwhile.
    auto t = platform::Table::open(log);
    t.first();
    t.remove();
    t.remove();
  }
  // View row 3 is Alarme 3, which survived the trim, so the write succeeds and must land on that
  // row.
  EXPECT_TRUE(modifier_journal(src, "Aurore", v, 3, "Pompe vérifiée"));
  // View row 0 was Alarme 0, which was removed: the call reports failure and changes nothing.
  EXPECT_FALSE(modifier_journal(src, "Aurore", v, 0, "perdue"));  // that row is gone
  auto t = platform::Table::open(log);
  ASSERT_TRUE(t.locate("Nature", std::string("Alarme 3")));
  EXPECT_EQ(t.as_string("Action_corrective"), "Pompe vérifiée");
  // After the trim Alarme 2 is the first row. It stays blank, so the earlier write followed the
  // row's content and not its old position. The count of 3 shows no row was added.
  ASSERT_TRUE(t.locate("Nature", std::string("Alarme 2")));
  EXPECT_EQ(t.as_string("Action_corrective"), "");
  EXPECT_EQ(t.record_count(), 3);
}

// When the logbook file does not exist, the view is flagged absent and reading it does not create
// the file.
TEST(Journaux, TableAbsenteVideEtNonCreee) {
  TempDir d;
  const auto s = sources_journaux(d.path(), "");
  const VueTable v = lire_journal(source(s, TableJournal::JournalBord), "Aurore");
  EXPECT_TRUE(v.absente);
  EXPECT_FALSE(fs::exists(source(s, TableJournal::JournalBord).fichier));
}

// Each test starts with Aurore named in sponsor.ini, three event rows for her, and a readings
// table whose rows are numbered 1 to 3.
class FenetreJournaux : public ::testing::Test {
 protected:
  void SetUp() override {
    banc_.sponsor().write_string("Journal", "nom", "Aurore");
    for (int i = 0; i < 3; ++i) evenement(banc_.installation().table("log.db"), "Aurore", i, "E" + std::to_string(i));
    auto t = platform::Table::open_or_create(banc_.installation().table("Releves.db"),
                                             {{{"Identification", platform::FieldType::Text, 20},
                                               {"Numero", platform::FieldType::Integer, 0}},
                                              {}});
    for (int i = 1; i <= 3; ++i) {
      t.append();
      t.set_string("Identification", "Aurore");
      t.set_integer("Numero", i);
      t.post();
    }
  }
  // Builds a fresh 1024 by 768 window on the bench's data folder; a second call replaces the first
  // window.
  Tvoile& ouvrir(Mode m = Mode::Normal) {
    voile_ = std::make_unique<Tvoile>(OptionsVoile{banc_.donnees(), m, {1024, 768}});
    voile_->show();
    return *voile_;
  }
  Banc banc_;
  AlvoStandIn alvo_;
  std::unique_ptr<Tvoile> voile_;
};

// Tab 3 of the main window holds the log frame. It opens on the events tab with the last row
// selected.
TEST_F(FenetreJournaux, OngletsLignesEtColonneModifiable) {
  auto& v = ouvrir();
  v.TabControl1->setCurrentIndex(3);
  auto* f = v.flog;
  ASSERT_TRUE(f->isVisible());
  EXPECT_EQ(v.titre(), QStringLiteral("Gestion des journaux"));
  ASSERT_EQ(f->onglets->count(), 4);
  EXPECT_EQ(f->onglets->tabText(1), QStringLiteral("Journal de bord"));
  EXPECT_EQ(f->onglets->currentIndex(), 0);
  auto* g = f->vue(TableJournal::Evenements);
  ASSERT_EQ(g->rowCount(), 3);
  EXPECT_EQ(g->currentRow(), 2);  // opened on the last row
  EXPECT_FALSE(g->item(0, 1)->flags() & Qt::ItemIsEditable);
  EXPECT_TRUE(g->item(0, 2)->flags() & Qt::ItemIsEditable);
  // Setting the text of an editable cell is enough: the change is written to log.db at once, on
  // the row whose Nature is E1.
  g->item(1, 2)->setText(QStringLiteral("Cale asséchée"));
  auto t = platform::Table::open(banc_.installation().table("log.db"));
  ASSERT_TRUE(t.locate("Nature", std::string("E1")));
  EXPECT_EQ(t.as_string("Action_corrective"), "Cale asséchée");
  EXPECT_EQ(f->vue(TableJournal::JournalBord)->rowCount(), 0);  // no logbook: an empty tab
  EXPECT_FALSE(fs::exists(banc_.installation().table("journal.db")));
  // The session log holds this session's row.
  EXPECT_EQ(f->vue(TableJournal::Connexion)->rowCount(), 1);
}

// The window starts on tab 7, so the switch to tab 3 shows that the message acted.
TEST_F(FenetreJournaux, Messages1225Et1227) {
  auto& v = ouvrir();
  v.TabControl1->setCurrentIndex(7);
  // Readings rows are numbered 1 to 3, so record 2 selects grid row 1.
  v.message({vr::kVersJournaux, 1, 2});  // a bearing: the readings at record 2
  EXPECT_EQ(v.onglet(), 3);
  auto* f = v.flog;
  EXPECT_EQ(f->onglets->currentIndex(), f->onglet_de(TableJournal::Releves));
  EXPECT_EQ(f->vue(TableJournal::Releves)->currentRow(), 1);
  // An out-of-range record is clamped to the last row, index 2.
  v.message({vr::kVersJournaux, 2, 99999});  // absurd record: stays on the last row
  EXPECT_EQ(f->vue(TableJournal::Releves)->currentRow(), 2);
  v.message({vr::kVersJournaux, 7, 1});  // unknown type: nothing
  evenement(banc_.installation().table("log.db"), "Aurore", 30, "E3");
  // The reload message reads the tables again, which picks up the fourth event, and returns to the
  // first tab.
  v.message({vr::kRelireJournaux, 0, 0});
  EXPECT_EQ(f->onglets->currentIndex(), 0);
  EXPECT_EQ(f->vue(TableJournal::Evenements)->rowCount(), 4);
  // Tabs hidden by the main window's rotated view: 1225 is not taken.
  v.TabControl1->setCurrentIndex(7);
  v.message({vr::kCacherOnglets, 0, 0});
  v.message({vr::kVersJournaux, 1, 1});
  EXPECT_EQ(v.onglet(), 7);
}

// In fleet mode the logbook tab is left out, so three tabs remain in this order.
TEST_F(FenetreJournaux, FlotteSansJournalDeBord) {
  auto& v = ouvrir(Mode::Flotte);
  v.TabControl1->setCurrentIndex(3);
  auto* o = v.flog->onglets;
  ASSERT_EQ(o->count(), 3);
  EXPECT_EQ(o->tabText(0), QStringLiteral("Alarmes"));
  EXPECT_EQ(o->tabText(1), QStringLiteral("Releves"));
  EXPECT_EQ(o->tabText(2), QStringLiteral("Connexion"));
}

}  // namespace
}  // namespace corvel::repetiteurs::test
