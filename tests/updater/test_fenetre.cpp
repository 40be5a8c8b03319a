// The window "Mise à jour Alvo" as the user drives it: a click on the
// "Connexion" group runs the session on its own thread while the window
// stays live, then the analysis gives the status memo's tag; a click on the
// memo acts on that tag. With CORVEL_CAPTURES_DIR set, the window is saved
// there in each state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTest>
#include <QTextEdit>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "installation_updater.hpp"
#include "qt_application.hpp"
#include "updater/fenetre_mise_a_jour.hpp"
#include "updater/messages.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel;
using corvel::test::InstallationUpdater;
using corvel::test::OptionsServeur;
using corvel::test::ServeurFtp;
using updater::FenetreMiseAJour;
using updater::Statut;

// The window's widgets need a QApplication rather than a QCoreApplication, so one is registered as
// a gtest global environment and every test of this program runs inside it.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// A missing file gives an empty string, which lets the polls below wait on a file that does not
// exist yet.
std::string lire(const fs::path& f) {
  std::ostringstream s;
  s << std::ifstream(f, std::ios::binary).rdbuf();
  return s.str();
}

// Does nothing unless CORVEL_CAPTURES_DIR is set; a failed save fails the test and names the
// capture.
void capturer(QWidget& w, const char* nom) {
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom;
  }
}

// Members are destroyed in reverse order, so the window goes first, then its server, then the
// installation it reads.
class Fenetre : public ::testing::Test {
 protected:
  // A null descriptor leaves the server empty, for a silent server or a file placed later. The
  // modifier runs after the web page is set, so it can override any setting. The wait for exposure
  // lets the clicks that follow land on a shown window.
  void ouvrir(OptionsServeur options, const char* descripteur, const char* version, const char* possible,
              const std::function<void(updater::ReglagesFtp&)>& modifier = {}) {
    serveur_ = std::make_unique<ServeurFtp>(options);
    if (descripteur) serveur_->deposer("updater/fich.updater", descripteur);
    inst_.version(version, possible);
    auto r = serveur_->reglages();
    r.web = "https://mises-a-jour.test/alvo";
    if (modifier) modifier(r);
    fenetre_ = std::make_unique<FenetreMiseAJour>(r, inst_.alvo(), inst_.ici());
    fenetre_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  void cliquer(const char* nom) {
    auto* w = fenetre_->findChild<QWidget*>(nom);
    ASSERT_NE(w, nullptr) << nom;
    // A QTextEdit takes mouse events on its viewport, so a click on the memo's frame would not
    // reach its handler.
    QWidget* cible = nom == std::string("Memo2") ? static_cast<QTextEdit*>(w)->viewport() : w;
    QTest::mouseClick(cible, Qt::LeftButton, {}, QPoint(10, 10));
  }
  // Returns false after 30 s with the worker still busy, so callers can ASSERT on it.
  bool attendre_repos() {
    return QTest::qWaitFor([&] { return !fenetre_->occupe(); }, 30000);
  }
  QString statut() const { return fenetre_->findChild<QTextEdit*>("Memo2")->toPlainText(); }
  // The message numbers of the log, read back from their texts.
  std::vector<int> messages() const {
    std::vector<int> n;
    for (const auto& l : fenetre_->lignes_journal()) {
      // Numbers are tried from 19 down, and the first whose text follows " -" in the line is kept.
      // A line gives at most one number, and lines matching none are skipped.
      for (int i = 19; i >= 1; --i) {
        const auto t = updater::message(i);
        if (l.contains(QStringLiteral(" -") + QString::fromUtf8(t.data(), qsizetype(t.size())))) {
          n.push_back(i);
          break;
        }
      }
    }
    return n;
  }

  InstallationUpdater inst_;
  std::unique_ptr<ServeurFtp> serveur_;
  std::unique_ptr<FenetreMiseAJour> fenetre_;
};

TEST_F(Fenetre, AtStartTheMemoInvitesToConnectAndTheWindowIsOnTopAndSized) {
  ouvrir({}, "Alvo 3G v2\n", "Alvo 3G", "NON");
  EXPECT_EQ(fenetre_->windowTitle(), QStringLiteral("Mise à jour Alvo"));
  EXPECT_EQ(fenetre_->size(), QSize(640, 232));
  EXPECT_TRUE(fenetre_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(fenetre_->statut(), Statut::Depart);
  EXPECT_TRUE(statut().startsWith(QStringLiteral("Une mise à jour existe pour votre logiciel.")));
  EXPECT_FALSE(fenetre_->findChild<QWidget*>("MessagesEnAttente")->isVisible());
  EXPECT_EQ(fenetre_->findChild<QLineEdit*>("MotDePasse")->echoMode(), QLineEdit::Password);
  // A click on the memo at tag 0 does nothing.
  cliquer("Memo2");
  EXPECT_FALSE(fenetre_->occupe());
  capturer(*fenetre_, "updater_0_depart");
}

TEST_F(Fenetre, AnOfferedVersionGivesTheInstructionsAndTheLogIsSavedAtClose) {
  ouvrir({}, "Alvo 3G v2\r\n", "Alvo 3G", "NON");
  cliquer("Connexion");
  // The status and then the idle state are both awaited, so the analysis and the end of the
  // session are in before the log is read.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre_->statut() == Statut::Disponible; }, 30000));
  ASSERT_TRUE(attendre_repos());
  // 8, 10, 7 come from the connection with a downloaded descriptor, and 16, 14 follow from the
  // analysis.
  EXPECT_EQ(messages(), (std::vector<int>{8, 10, 7, 16, 14}));
  EXPECT_TRUE(statut().contains(QStringLiteral(" 1) Téléchargez la mise à jour Alvo 3G v2\n")));
  EXPECT_FALSE(fenetre_->findChild<QGroupBox*>("Connexion")->isVisible());
  EXPECT_FALSE(fenetre_->findChild<QPlainTextEdit*>("Journal")->isVisible());
  EXPECT_EQ(fenetre_->findChild<QProgressBar*>("Progression")->value(), 100);
  EXPECT_FALSE(fenetre_->connecte());
  capturer(*fenetre_, "updater_3_disponible");
  // Closing writes journal_updater.txt into the installation's working folder.
  fenetre_->close();
  const std::string journal = lire(inst_.ici() / "journal_updater.txt");
  EXPECT_NE(journal.find("Connexion effectuée"), std::string::npos);
  EXPECT_EQ(journal.find(serveur_->mot_de_passe()), std::string::npos);
}

TEST_F(Fenetre, UpToDateStaysUpToDateWhenTheMemoClickChecksAgain) {
  ouvrir({}, "Alvo v5\n", "Alvo v5", "OUI");
  cliquer("Connexion");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre_->statut() == Statut::AJour; }, 30000));
  ASSERT_TRUE(attendre_repos());
  EXPECT_TRUE(statut().startsWith(QStringLiteral("     Votre logiciel Alvo est à jour")));
  capturer(*fenetre_, "updater_2_a_jour");
  const auto avant = fenetre_->lignes_journal().size();
  cliquer("Memo2");  // tag 2: the check again
  // Five more log lines, not the status, show the second check ran, since the status is AJour
  // before and after it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre_->lignes_journal().size() >= avant + 5; }, 30000));
  ASSERT_TRUE(attendre_repos());
  EXPECT_EQ(fenetre_->statut(), Statut::AJour);
  EXPECT_TRUE(fenetre_->findChild<QGroupBox*>("Connexion")->isVisible());
}

TEST_F(Fenetre, RemoteUpdateImpossibleOpensTheMakersPageOnClickAndCloses) {
  // The desktop's opener replaced by one that records its argument.
  TempDir bin;
  const fs::path trace = bin.path() / "ouvert.txt";
  // The fake opener writes its first argument into the trace file. owner_all makes it executable,
  // and putting its folder first in PATH makes it the one found.
  bin.write("xdg-open", "#!/bin/sh\necho \"$1\" > '" + trace.string() + "'\n");
  fs::permissions(bin.path() / "xdg-open", fs::perms::owner_all);
  const std::string path = std::getenv("PATH");
  ::setenv("PATH", (bin.path().string() + ":" + path).c_str(), 1);
  ouvrir({}, "Alvo v6\n", "Alvo v5", "NON");
  cliquer("Connexion");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre_->statut() == Statut::Impossible; }, 30000));
  ASSERT_TRUE(attendre_repos());
  EXPECT_TRUE(statut().endsWith(QStringLiteral("https://mises-a-jour.test/alvo")));
  capturer(*fenetre_, "updater_1_impossible");
  cliquer("Memo2");
  // The window hides at once, but the opener runs on its own, so the trace is polled until lire no
  // longer returns empty.
  EXPECT_FALSE(fenetre_->isVisible());
  EXPECT_TRUE(QTest::qWaitFor([&] { return lire(trace) == "https://mises-a-jour.test/alvo\n"; }, 10000));
  ::setenv("PATH", path.c_str(), 1);
}

TEST_F(Fenetre, AFailureIsLoggedWithItsStageAndTheToggleIsFreeAgain) {
  // "/ailleurs" does not exist on the server, so the session stops at the folder stage (message
  // 4). The status falls back to Depart.
  ouvrir({}, "Alvo v6\n", "Alvo v5", "OUI", [](auto& r) { r.dossier = "/ailleurs"; });
  cliquer("Connexion");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !fenetre_->lignes_journal().empty(); }, 30000));
  ASSERT_TRUE(attendre_repos());
  EXPECT_EQ(messages(), std::vector<int>{4});
  EXPECT_FALSE(fenetre_->connecte());
  EXPECT_EQ(fenetre_->statut(), Statut::Depart);
  EXPECT_TRUE(fenetre_->isVisible());
}

TEST_F(Fenetre, ASilentServerLeavesTheWindowLiveAndAClickMeanwhileIsNotANewRequest) {
  ouvrir({0, 0, "", true}, nullptr, "Alvo v5", "OUI");
  cliquer("Connexion");
  // Busy right after the click, because the session runs on another thread.
  EXPECT_TRUE(fenetre_->occupe());
  // The GUI thread turns while the worker waits on the server.
  bool tic = false;
  // The timer can fire only if the GUI event loop keeps turning while the worker is blocked on the
  // silent server.
  QTimer::singleShot(50, [&] { tic = true; });
  EXPECT_TRUE(QTest::qWaitFor([&] { return tic; }, 2000));
  EXPECT_TRUE(fenetre_->occupe());
  // Sent while busy, this click must not start a second session: the log ends with a single
  // message 1.
  cliquer("Connexion");
  ASSERT_TRUE(attendre_repos());
  EXPECT_EQ(messages(), std::vector<int>{1});
}

TEST_F(Fenetre, MidTransferTheBarAndTheMemoShowTheProgress) {
  ouvrir({150000, 0, "", false}, nullptr, "Alvo 3G", "NON");
  // Placed after ouvrir with a null descriptor. 11 characters of header plus 1200000 give the
  // 1200011 octets expected below.
  serveur_->deposer("updater/fich.updater", "Alvo 3G v3\n" + std::string(1200000, 'x'));
  cliquer("Connexion");
  auto* barre = fenetre_->findChild<QProgressBar*>("Progression");
  auto* memo = fenetre_->findChild<QPlainTextEdit*>("MemoTransfert");
  // A value strictly between 10 and 90 catches the bar mid-transfer, before the memo is replaced.
  ASSERT_TRUE(QTest::qWaitFor([&] { return barre->value() > 10 && barre->value() < 90; }, 30000));
  const QStringList lignes = memo->toPlainText().split('\n');
  // Mid-transfer the memo holds three lines: the file name, the rate, and received over total.
  ASSERT_EQ(lignes.size(), 3);
  EXPECT_EQ(lignes[0], QStringLiteral("fich.updater"));
  EXPECT_TRUE(lignes[1].endsWith(QStringLiteral(" Kb/s")));
  EXPECT_TRUE(lignes[2].endsWith(QStringLiteral(" / 1200011 octets"))) << lignes[2].toStdString();
  capturer(*fenetre_, "updater_transfert");
  ASSERT_TRUE(QTest::qWaitFor([&] { return fenetre_->statut() == Statut::Disponible; }, 60000));
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("Transfert Complet : fich.updater"));
  ASSERT_TRUE(attendre_repos());
}

}  // namespace
