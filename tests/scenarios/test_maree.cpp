// The tide window as alvo_exe runs it: created hidden with the main window,
// computing at once from the installation's port constants, following its
// clock minute by minute (the turn of the day, the turn of the year), the
// magnifier's hours ahead and wanted port, a picked day kept.
// With CORVEL_CAPTURES_DIR set, the window is pictured there (BREST, 21 March
// 2015).
#include <QApplication>
#include <QTest>

#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "alvo/tides/ui/tmar.hpp"
#include "marees/tables_maree.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::tides::ui::PourLoupe;
using alvo::tides::ui::Tmar;

class Tx25Maree : public Scenario {
 protected:
  Tmar& tmar() {
    Tmar* f = nullptr;
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* t = qobject_cast<Tmar*>(w)) f = t;
    if (!f) throw std::runtime_error("Tmar absent");
    return *f;
  }
  // The window's clock set to a local time, then one tick.
  void a(Tmar& t, const QDateTime& instant) {
    maintenant_ = instant;
    t.horloge = [this] { return maintenant_; };
    t.Timer1Timer();
  }
  void choisir(Tmar& t, const QString& port) {
    const auto items = t.ListBox1->findItems(port, Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    t.ListBox1->setCurrentItem(items.first());
    t.ListBox1Click();
  }
  QDateTime maintenant_;
};

TEST_F(Tx25Maree, CreatedHiddenAndComputedAtStart) {
  ouvrir();
  auto& t = tmar();
  EXPECT_FALSE(t.isVisible());
  EXPECT_TRUE(t.pret());
  EXPECT_EQ(t.windowTitle(), QStringLiteral("BREST"));
  EXPECT_EQ(t.ut_loc->text(), QStringLiteral("  1"));
  EXPECT_EQ(t.ListBox1->count(), 12);
  EXPECT_EQ(t.ListBox1->item(7)->text(), QStringLiteral("PORT-TUDY"));
  EXPECT_TRUE(t.Timer1.isActive());
  EXPECT_EQ(t.Timer1.interval(), 60000);
  EXPECT_FALSE(t.hauteur->text().isEmpty());
  EXPECT_EQ(lignes("maree.db"), 96);
}

TEST_F(Tx25Maree, BrestTwentyFirstMarch2015InLocalTime) {
  ouvrir();
  auto& t = tmar();
  a(t, QDateTime(QDate(2015, 3, 21), QTime(12, 0)));
  choisir(t, QStringLiteral("BREST"));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2015, 3, 21));
  EXPECT_EQ(t.mois->text(), QStringLiteral("Mars"));
  // UT + 1: the high waters of 04:25Z and 16:47Z, heights with a comma.
  EXPECT_EQ(t.pm1[0]->text(), QStringLiteral(" 5"));
  EXPECT_EQ(t.pm1[1]->text(), QStringLiteral("25"));
  EXPECT_EQ(t.pm1[2]->text(), QStringLiteral(" 7,76"));
  EXPECT_EQ(t.pm2[0]->text(), QStringLiteral("17"));
  EXPECT_EQ(t.pm2[1]->text(), QStringLiteral("47"));
  EXPECT_EQ(t.bm1[0]->text(), QStringLiteral("11"));
  EXPECT_EQ(t.heure->text(), QStringLiteral("12"));
  EXPECT_EQ(t.minute->text(), QStringLiteral(" 0"));
  // The curve table holds the day's quarter-hours.
  auto m = platform::Table::open(table("maree.db"));
  m.move_to(22);  // 05:15
  EXPECT_DOUBLE_EQ(m.as_float("Heure"), 5.25);
  EXPECT_NEAR(m.as_float("hauteur"), 7.7, 0.1);
  if (const char* dir = std::getenv("CORVEL_CAPTURES_DIR")) {
    t.resize(860, 640);
    t.show();
    QTest::qWait(200);
    t.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/tmar_brest_2015-03-21.png"));
    t.hide();
  }
}

TEST_F(Tx25Maree, TheDayAndTheYearTurnAtMidnight) {
  ouvrir();
  auto& t = tmar();
  a(t, QDateTime(QDate(2025, 12, 31), QTime(23, 59)));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2025, 12, 31));
  const int avant = t.calcul().calculs_jour_t();
  const QString pm_avant = t.pm1[0]->text() + t.pm1[1]->text();
  a(t, QDateTime(QDate(2026, 1, 1), QTime(0, 0)));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2026, 1, 1));  // the year too
  EXPECT_EQ(t.mois->text(), QStringLiteral("Janvier"));
  EXPECT_EQ(t.calcul().calculs_jour_t(), avant + 1);
  EXPECT_EQ(t.heure->text(), QStringLiteral(" 0"));
  EXPECT_NE(t.pm1[0]->text() + t.pm1[1]->text(), pm_avant);
  // Going back (three hours ahead switched off past midnight) computes the day before again.
  a(t, QDateTime(QDate(2025, 12, 31), QTime(22, 0)));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2025, 12, 31));
  EXPECT_EQ(t.pm1[0]->text() + t.pm1[1]->text(), pm_avant);
}

TEST_F(Tx25Maree, HoursAheadWantedPortAndPickedDay) {
  ouvrir();
  auto& t = tmar();
  std::vector<PourLoupe> recu;
  t.vers_loupe = [&](const PourLoupe& l) { recu.push_back(l); };
  a(t, QDateTime(QDate(2015, 3, 21), QTime(22, 30)));
  ASSERT_FALSE(recu.empty());
  EXPECT_FALSE(recu.back().en_avance);
  // Three hours ahead: T is past midnight, the next day's table and a red label.
  t.loupe.maintenant = false;
  t.loupe.heures = 3;
  t.Timer1Timer();
  EXPECT_TRUE(recu.back().en_avance);
  EXPECT_EQ(t.heure->text(), QStringLiteral(" 1"));
  EXPECT_EQ(t.minute->text(), QStringLiteral("30"));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2015, 3, 22));
  EXPECT_FALSE(recu.back().texte_decalage.empty());
  t.loupe.maintenant = true;
  // A wanted port not in the list is ignored; a listed one is taken.
  t.loupe.port_voulu = "LORIENT";
  t.Timer1Timer();
  EXPECT_EQ(t.windowTitle(), QStringLiteral("BREST"));
  t.loupe.port_voulu = "PORT-TUDY";
  t.Timer1Timer();
  EXPECT_EQ(t.windowTitle(), QStringLiteral("PORT-TUDY"));
  EXPECT_EQ(recu.back().port, "PORT-TUDY");
  // A picked day stays shown while "Actuellement" follows the clock.
  t.Calendar1->setSelectedDate(QDate(2015, 3, 25));
  a(t, QDateTime(QDate(2015, 3, 21), QTime(22, 31)));
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2015, 3, 25));
  EXPECT_EQ(t.minute->text(), QStringLiteral("31"));
  // The month bar moves the picked day to its month.
  t.ScrollBar1->setValue(6);
  EXPECT_EQ(t.Calendar1->selectedDate(), QDate(2015, 6, 25));
  EXPECT_EQ(t.mois->text(), QStringLiteral("Juin"));
}

TEST_F(Tx25Maree, FullHarmonicPredictionAsAChoice) {
  ouvrir();
  auto& t = tmar();
  a(t, QDateTime(QDate(2015, 3, 21), QTime(12, 0)));
  choisir(t, QStringLiteral("BREST"));
  EXPECT_EQ(t.pm1[2]->text(), QStringLiteral(" 7,76"));
  t.complet->setChecked(true);
  EXPECT_TRUE(t.calcul().complete());
  // Every constituent: the peer's 04:28Z 7.83 m within 3 min and 3 cm, shown at 05:28 local.
  EXPECT_EQ(t.pm1[0]->text(), QStringLiteral(" 5"));
  EXPECT_NEAR(t.pm1[1]->text().toInt(), 28, 3);
  EXPECT_NEAR(QString(t.pm1[2]->text()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(), 7.83, 0.03);
  choisir(t, QStringLiteral("ST MALO"));
  EXPECT_EQ(t.windowTitle(), QStringLiteral("ST MALO"));
  t.complet->setChecked(false);
  EXPECT_FALSE(t.calcul().complete());
  // Without the full sets the choice is refused and said.
  fs::remove(table("harmoniques.db"));
  t.complet->setChecked(true);
  EXPECT_FALSE(t.complet->isChecked());
  EXPECT_FALSE(t.message->isHidden());
}

TEST_F(Tx25Maree, MissingPortTableIsMadeEmptyAndTheStartGoesOn) {
  // A missing table is made anew from its schema before the modules start:
  // no port is ready, and the window still starts.
  fs::remove(table("reference.db"));
  ouvrir();
  auto& t = tmar();
  EXPECT_TRUE(fs::exists(table("reference.db")));
  EXPECT_FALSE(t.pret());
  a(t, QDateTime(QDate(2015, 3, 21), QTime(12, 0)));
  EXPECT_TRUE(t.pm1[0]->text().isEmpty());
  EXPECT_TRUE(s().fenetre().isVisible());
}

}  // namespace
}  // namespace corvel::scenarios
