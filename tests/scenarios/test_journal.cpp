// The logbook and the reports as the skipper reaches them: "Journal de bord"
// beside a real repeaters' endpoint (alvoctl ecoute) that hears each shown
// entry (1225) and the erase request (1226), the erase done only on their
// answer (alvoctl post alvo_exe 1226), a stray 1226 that erases nothing; the
// menu "Sauvegardes/Impressions" and its files. With CORVEL_CAPTURES_DIR
// set, the windows are pictured there.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <stdio.h>

#include <cstdlib>
#include <memory>

#include "alvo/journal/schema_journal.hpp"
#include "alvo/journal/ui/etats.hpp"
#include "alvo/journal/ui/journal.hpp"
#include "attente.hpp"
#include "platform/table.hpp"
#include "programme.hpp"
#include "scenario.hpp"

namespace corvel::scenarios {
namespace {

using alvo::journal::ui::Tetats;
using alvo::journal::ui::Tjournal;

std::string sortie(const std::string& commande) {
  std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(commande.c_str(), "r"), ::pclose);
  std::string s;
  char buf[1024];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p.get())) > 0;) s.append(buf, n);
  return s;
}

template <class W>
W* fenetre(const char* nom) {
  for (auto* w : QApplication::topLevelWidgets())
    if (w->objectName() == nom) return qobject_cast<W*>(w);
  return nullptr;
}

class Tx25Journal : public Scenario {
 protected:
  // Rows of the logbook: `n` of the own ship after one of another ship.
  void entrees(int n) {
    auto t = platform::Table::open(table("journal.db"));
    for (int i = 0; i < n; ++i)
      for (const std::string nom : {std::string("Autre"), s().navire().nom}) {
        t.append();
        t.set_string("Identification", nom);
        t.set_string("Date", "2024-07-14 1" + std::to_string(i) + ":00:00");
        t.set_string("Slatitude", " 47°42,0000' N");
        t.set_string("Slongitude", "  3°21,1200' W");
        t.set_float("Loch", i * 1.5);
        t.post();
      }
  }
  int entrees_de(const std::string& nom) {
    auto t = platform::Table::open(table("journal.db"));
    t.set_filter({{"Identification", platform::Value(nom)}});
    return t.record_count();
  }
  Tjournal& ouvrir_journal() {
    auto* b = s().fenetre().page_navigation->findChild<QPushButton*>(QStringLiteral("Journal"));
    EXPECT_TRUE(b);
    EXPECT_EQ(b->text(), QStringLiteral("Journal de bord"));
    QTest::mouseClick(b, Qt::LeftButton);
    auto* j = fenetre<Tjournal>("Tjournal");
    EXPECT_TRUE(j && j->isVisible());
    return *j;
  }
  // The real tool, started apart so that this process keeps serving the bus.
  void poster_1226() {
    support::Programme p(CORVEL_BIN_DIR "/alvoctl", inst_.environnement(), donnees_, inst_.racine() / "alvoctl.err");
    ASSERT_TRUE(p.demarrer({"post", "alvo_exe", "1226"}));
    ASSERT_TRUE(support::attendre([&] { return !p.tourne(); }));
    ASSERT_EQ(p.code_sortie(), 0) << p.erreurs();
  }
  void repondre_oui() {
    QTimer::singleShot(0, [] {
      for (auto* w : QApplication::topLevelWidgets())
        if (auto* b = qobject_cast<QMessageBox*>(w); b && b->isVisible() && w->objectName() == "Question_effacer")
          b->button(QMessageBox::Yes)->click();
    });
  }
  void capturer(QWidget& w, const QString& nom) {
    const QImage image = w.grab().toImage();
    ASSERT_FALSE(image.isNull()) << nom.toStdString();
    EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01) << nom.toStdString();
    if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
      EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom.toStdString();
  }
};

TEST_F(Tx25Journal, TheEraseWaitsForTheRepeatersAnswerAndEachShownEntryIsTold) {
  ouvrir();
  entrees(3);  // records 1..6: Autre, own, Autre, own, Autre, own
  support::Ecoute rep("Repetiteurs", inst_.environnement());
  ASSERT_TRUE(rep.demarree());
  auto& j = ouvrir_journal();
  EXPECT_EQ(j.windowTitle(), QStringLiteral("Journal de bord"));
  EXPECT_EQ(j.Label_nom->text().toStdString(), s().navire().nom);
  EXPECT_EQ(j.Edit_loch->text(), QStringLiteral("3"));
  EXPECT_TRUE(j.Edit_date->isReadOnly());
  EXPECT_FALSE(j.Edit_informations->isReadOnly());
  // The last entry, then the one before: their numbers in the whole table.
  ASSERT_TRUE(support::attendre([&] { return rep.compte(1225) >= 1; }));
  QTest::mouseClick(j.Precedent, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return rep.compte(1225) >= 2; }));
  EXPECT_EQ(rep.recus()[0], (support::Ecoute::Message{1225, 0, 6}));
  EXPECT_EQ(rep.recus()[1], (support::Ecoute::Message{1225, 0, 4}));
  EXPECT_EQ(j.Edit_loch->text(), QStringLiteral("1,5"));
  // A typed text is kept in that entry.
  j.Edit_informations->clear();
  QTest::keyClicks(j.Edit_informations, QStringLiteral("Ris pris"));
  QTest::mouseClick(j.Valider, Qt::LeftButton);
  {
    auto t = platform::Table::open(table("journal.db"));
    t.move_to(4);
    EXPECT_EQ(t.as_string("Informations"), "Ris pris");
  }
  capturer(j, "journal");

  // "Effacer", Yes: the repeaters are asked; nothing is erased yet.
  repondre_oui();
  QTest::mouseClick(j.Effacer, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return rep.compte(1226) >= 1; }));
  EXPECT_EQ(rep.recus().back(), (support::Ecoute::Message{1226, 0, 0}));
  QTest::qWait(200);
  EXPECT_EQ(entrees_de(s().navire().nom), 3);
  EXPECT_TRUE(j.isVisible());

  // Their answer: erased, one fresh entry, the window closed.
  poster_1226();
  ASSERT_TRUE(support::attendre([&] { return !j.isVisible(); }));
  EXPECT_EQ(entrees_de(s().navire().nom), 1);
  EXPECT_EQ(entrees_de("Autre"), 3);
  auto t = platform::Table::open(table("journal.db"));
  t.set_filter({{"Identification", platform::Value(s().navire().nom)}});
  EXPECT_EQ(t.as_float("Distance"), 0.0);
  EXPECT_EQ(t.as_float("Loch"), 0.0);
}

TEST_F(Tx25Journal, AnAnswerNobodyAskedForOnlyShowsTheTableAgain) {
  ouvrir();
  entrees(2);
  auto& j = ouvrir_journal();
  EXPECT_EQ(j.Label_numero->text(), QStringLiteral("2 / 2"));
  entrees(1);  // written meanwhile by another program
  poster_1226();
  ASSERT_TRUE(support::attendre([&] { return j.Label_numero->text() == QStringLiteral("2 / 3"); }));
  EXPECT_TRUE(j.isVisible());
  EXPECT_EQ(entrees_de(s().navire().nom), 3);
  // Without the repeaters "Effacer" erases at once.
  repondre_oui();
  QTest::mouseClick(j.Effacer, Qt::LeftButton);
  ASSERT_TRUE(support::attendre([&] { return !j.isVisible(); }));
  EXPECT_EQ(entrees_de(s().navire().nom), 1);
  EXPECT_EQ(entrees_de("Autre"), 3);
}

TEST_F(Tx25Journal, TheReportsMenuWritesEachFile) {
  ouvrir();
  auto& f = s().fenetre();
  f.resize(1280, 800);
  QApplication::processEvents();
  entrees(2);
  auto* b = f.page_navigation->findChild<QPushButton*>(QStringLiteral("Sauvegardes"));
  ASSERT_TRUE(b);
  EXPECT_EQ(b->text(), QStringLiteral("Sauvegardes/Impressions"));
  QTest::mouseClick(b, Qt::LeftButton);
  auto* etats = fenetre<Tetats>("Tetats");
  ASSERT_TRUE(etats);
  auto* menu = etats->PopupMenu1;
  ASSERT_TRUE(support::attendre([&] { return menu->isVisible(); }));
  // Dropped at the button's left, 88 pixels below the window's top.
  const QPoint attendu = f.mapToGlobal(QPoint(b->x() + f.page_navigation->mapTo(&f, QPoint()).x(), 88));
  EXPECT_EQ(menu->pos(), attendu);
  QStringList textes;
  for (auto* a : menu->actions()) textes << a->text();
  EXPECT_EQ(textes, (QStringList{"Journal de bord", "Route active", "Marques disponibles", "Carte"}));
  capturer(*menu, "menu_sauvegardes_impressions");
  menu->hide();

  etats->Journal_de_bord->trigger();
  const auto journal = donnees_ / "journal.txt";
  ASSERT_TRUE(fs::exists(journal));
  const std::string texte = sortie("iconv -f WINDOWS-1252 -t UTF-8 '" + journal.string() + "'");
  EXPECT_EQ(texte.substr(0, 9), "Num  Date");
  EXPECT_NE(texte.find("\r\n2    14/07/2024 11:00:00 47°42,0000' N   3°21,1200' W"), std::string::npos);
  EXPECT_EQ(texte.find("\r\n3 "), std::string::npos);
  capturer(*etats, "etats");

  // No route shown: the message, no file.
  etats->Route_active->trigger();
  ASSERT_TRUE(support::attendre([] {
    for (auto* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && m->text().contains("Aucune route"))
        return m->text() == QString::fromUtf8("Aucune route n'est affichée à l'écran");
    return false;
  }));
  EXPECT_FALSE(fs::exists(donnees_ / "route.txt"));
  EXPECT_FALSE(fs::exists(donnees_ / "Route.txt"));

  etats->Marques_disponibles->trigger();
  EXPECT_TRUE(fs::exists(donnees_ / "marques.txt"));

  etats->Carte->trigger();
  const auto bmp = donnees_ / "ecran_scann.bmp";
  ASSERT_TRUE(fs::exists(bmp));
  const QSize taille = image_carte().size();
  const std::string file = sortie("file -b '" + bmp.string() + "'");
  EXPECT_NE(file.find("PC bitmap"), std::string::npos) << file;
  EXPECT_NE(file.find(std::to_string(taille.width()) + " x " + std::to_string(taille.height())), std::string::npos)
      << file;
  // The overlays are in it: the picture is the image the user sees.
  EXPECT_EQ(QImage(QString::fromStdString(bmp.string())).convertToFormat(QImage::Format_RGB32).pixel(taille.width() / 2, taille.height() / 2),
            s().vue().image().convertToFormat(QImage::Format_RGB32).pixel(taille.width() / 2, taille.height() / 2));
}

}  // namespace
}  // namespace corvel::scenarios
