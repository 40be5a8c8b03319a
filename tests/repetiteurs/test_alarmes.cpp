// The alarm board: markers placed and named per boat, their states from the
// boat's last event, and the box panel opened from it.
#include <QApplication>
#include <QTest>

#include "alvo/intake/schemas.hpp"
#include "banc.hpp"
#include "qt_application.hpp"
#include "repetiteurs/tableau_alarmes.hpp"
#include "repetiteurs/ui/talarmes.hpp"
#include "repetiteurs/ui/tpcmar.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "temp_dir.hpp"

namespace corvel::repetiteurs::test {
namespace {

// Tests the alarm board of the strip. The pure helpers come first: marker names, default places,
// and a boat's board saved in capteurs.db. Then the lit states that lire_etats takes from a boat's
// last log row, and finally the Alarmes tab of a shown Tvoile with its box panel. evenement writes
// the log rows that both the parameterized Etats cases and the Tableau fixture use. The fixture
// writes the boat name into sponsor.ini and writes its event before building Tvoile, so the window
// finds both when it is shown.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// One log row; etats follows the field order AL1, AL2, AL3, AL4, R1, R2 used by evenement.
struct Evenement {
  std::string navire;
  double type;
  std::string nature;
  std::array<bool, 6> etats;
};

// Appends one row per call, creating the table with the log schema on the first call; every row
// gets the same fixed date, so a case's legend depends only on its Nature.
void evenement(const fs::path& log, const Evenement& e) {
  auto t = platform::Table::open_or_create(log, alvo::intake::schema_log());
  t.append();
  t.set_string("Identification", e.navire);
  t.set_float("Type", e.type);
  t.set_string("Nature", e.nature);
  t.set_string("Date", shared::DateTime::from_civil(2026, 6, 1, 10, 30, 0).to_table_text());
  const char* champs[] = {"AL1", "AL2", "AL3", "AL4", "R1", "R2"};
  for (int i = 0; i < 6; ++i) t.set_boolean(champs[i], e.etats[i]);
  t.post();
}

// "Pompe de cale" becomes "Pompexdexcale", so each space turns into 'x'; the defaults for 330 and
// 40 put marker 0 at y 54 and marker 5 at y 216, all at x 330.
TEST(Marqueurs, NomsEtPlaces) {
  EXPECT_EQ(nom_marqueur("Pompe de cale"), "Pompexdexcale");
  const ConfigTableau d = config_defaut(330, 40);
  EXPECT_EQ(d.positions[0], (Point{330, 54}));
  EXPECT_EQ(d.positions[5], (Point{330, 216}));
  EXPECT_EQ(d.noms[4], "Relais 1");
  TempDir dir;
  const auto f = dir.path() / "capteurs.db";
  EXPECT_EQ(lire_tableau(f, "Aurore", d), d);  // made with the defaults
  ConfigTableau c = d;
  c.noms[1] = "Pompexdexcale";
  c.positions[1] = {120, 200};
  c.fond = 2;
  ecrire_tableau(f, "Aurore", c);
  // After a write, reading "Aurore" gives the saved board back, while "Borée" still gets the
  // defaults it was asked with.
  EXPECT_EQ(lire_tableau(f, "Aurore", d), c);
  EXPECT_EQ(lire_tableau(f, "Borée", d), d);
}

struct CasEtats {
  std::vector<Evenement> lignes;
  std::optional<std::array<bool, 6>> attendu;
  std::string legende;
};

class Etats : public ::testing::TestWithParam<CasEtats> {};

// Rows are written in the listed order; an empty attendu means lire_etats must return nothing, and
// then no legend is checked.
TEST_P(Etats, DerniereLigneDuNavire) {
  TempDir d;
  const auto log = d.path() / "log.db";
  for (const auto& e : GetParam().lignes) evenement(log, e);
  const auto r = lire_etats(log, "Aurore");
  ASSERT_EQ(r.has_value(), GetParam().attendu.has_value());
  if (!r) return;
  EXPECT_EQ(r->allumes, *GetParam().attendu);
  // rfind with position 0 matches only at the start, so this checks that the legend begins with
  // "Etat au ".
  EXPECT_EQ(r->legende.rfind("Etat au ", 0), 0u) << r->legende;
  EXPECT_NE(r->legende.find(GetParam().legende), std::string::npos) << r->legende;
}

// Value-initialised, so all six states are false.
constexpr std::array<bool, 6> kEteint{};
INSTANTIATE_TEST_SUITE_P(
    Tableau, Etats,
    ::testing::Values(
        CasEtats{{{"Aurore", 18, "Alarme niveau 2 active", {false, true, false, false, true, false}}},
                 std::array<bool, 6>{false, true, false, false, true, false}, ": -Alarme niveau 2 active-"},
        // Another boat's newer row does not count.
        CasEtats{{{"Aurore", 19, "Alarme niveau 2 inactive", kEteint},
                  {"Borée", 18, "Alarme niveau 1 active", {true, true, true, true, true, true}}},
                 kEteint, "inactive"},
        // The last row is not a box event (type 12 or less): no states.
        CasEtats{{{"Aurore", 18, "Alarme niveau 1 active", {true, false, false, false, false, false}},
                  {"Aurore", 4, "Profondeur", kEteint}},
                 std::nullopt, ""},
        // A boat without rows gets its creation row.
        CasEtats{{{"Borée", 18, "x", kEteint}}, kEteint, ": -Création-"}));

// Reading states from a log that does not exist must return nothing and must not create the file.
TEST(EtatsSansTable, RienNEstCree) {
  TempDir d;
  EXPECT_FALSE(lire_etats(d.path() / "log.db", "Aurore").has_value());
  EXPECT_FALSE(fs::exists(d.path() / "log.db"));
}

class Tableau : public ::testing::Test {
 protected:
  void SetUp() override {
    banc_.sponsor().write_string("Journal", "nom", "Aurore");
    evenement(banc_.installation().table("log.db"),
              {"Aurore", 18, "Alarme niveau 3 active", {false, false, true, false, false, true}});
    voile_ = std::make_unique<Tvoile>(OptionsVoile{banc_.donnees(), Mode::Normal, {1024, 768}});
    voile_->show();
    // Index 2 is the tab that holds Alarmes, checked visible just below.
    voile_->TabControl1->setCurrentIndex(2);
  }
  Banc banc_;
  AlvoStandIn alvo_;
  std::unique_ptr<Tvoile> voile_;
};

TEST_F(Tableau, EtatsNommerDeplacerEtPanneau) {
  auto* a = voile_->Alarmes;
  ASSERT_TRUE(a->isVisible());
  EXPECT_EQ(voile_->titre(), QStringLiteral("Gestion des alarmes OVANTIR"));
  // The SetUp event lit AL3 and R2, which are markers 2 and 5.
  EXPECT_TRUE(a->allume(2));
  EXPECT_TRUE(a->allume(5));
  EXPECT_FALSE(a->allume(0));
  EXPECT_TRUE(a->legende().endsWith(QStringLiteral(": -Alarme niveau 3 active-")));
  // Press the third marker, drag it onto the picture, rename it, save.
  auto* m = a->marqueur(2);
  QTest::mousePress(m, Qt::LeftButton, {}, QPoint(5, 5));
  // The move is built by hand so that it carries the held left button; it goes 150 left and 40
  // down from the press point, in the marker's own coordinates.
  QMouseEvent deplace(QEvent::MouseMove, QPointF(5 - 150, 5 + 40), m->mapToGlobal(QPointF(5 - 150, 5 + 40)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(m, &deplace);
  QTest::mouseRelease(m, Qt::LeftButton);
  // Pressing a marker selects it, and the edit box shows its current name.
  EXPECT_EQ(a->Edit->text(), QStringLiteral("AL3"));
  // The place is taken after the drag, and the saved AL3_X and AL3_Y must match it.
  const QPoint place = m->pos();
  a->Edit->setText(QStringLiteral("Pompe de cale"));
  QTest::mouseClick(a->Valider, Qt::LeftButton);
  EXPECT_EQ(m->nom(), QStringLiteral("Pompexdexcale"));
  auto t = platform::Table::open(banc_.installation().table("capteurs.db"));
  ASSERT_TRUE(t.locate("Identification", "Aurore"));
  // What is stored is the converted name, not the typed text.
  EXPECT_EQ(t.as_string("Alarme3"), "Pompexdexcale");
  EXPECT_EQ(t.as_integer("AL3_X"), place.x());
  EXPECT_EQ(t.as_integer("AL3_Y"), place.y());
  // Reset puts the defaults back; Annuler reads the saved ones again.
  QTest::mouseClick(a->Reset, Qt::LeftButton);
  EXPECT_EQ(m->nom(), QStringLiteral("AL3"));
  QTest::mouseClick(a->Annuler, Qt::LeftButton);
  EXPECT_EQ(m->nom(), QStringLiteral("Pompexdexcale"));
  EXPECT_EQ(m->pos(), place);
  // The box's panel opens from here, and closes with the next tab.
  QTest::mouseClick(a->Panneau, Qt::LeftButton);
  ASSERT_NE(voile_->boitier(), nullptr);
  EXPECT_TRUE(voile_->boitier()->isVisible());
  EXPECT_FALSE(voile_->boitier()->port_ouvert());  // "COM0": no box
  // Going to tab 9 closes the panel, so boitier() is null again and the board is hidden.
  voile_->TabControl1->setCurrentIndex(9);
  EXPECT_EQ(voile_->boitier(), nullptr);
  EXPECT_FALSE(a->isVisible());
}

}  // namespace
}  // namespace corvel::repetiteurs::test
