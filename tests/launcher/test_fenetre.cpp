// The window "Lancement logiciel Alvo" as the user meets it (offscreen, the
// slide driven step by step) and its buttons against a real alvo_exe in a
// temporary installation: started detached so that it outlives the
// launcher, only brought forward by a second launch, never under a restore.
// With CORVEL_CAPTURES_DIR set, the window is saved there before and after
// the slide.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <signal.h>

#include <cstdlib>
#include <deque>
#include <fstream>

#include "arret_suite.hpp"
#include "attente.hpp"
#include "installation.hpp"
#include "launcher/fenetre_lancement.hpp"
#include "launcher/restauration.hpp"
#include "launcher/volumes.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "platform/ini_file.hpp"
#include "platform/sqlite_handle.hpp"
#include "programme.hpp"
#include "qt_application.hpp"

namespace {

namespace fs = std::filesystem;
using namespace corvel;
using launcher::FenetreLancement;
using support::attendre;
using support::Installation;

const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);

// Saves a PNG named after the stage, but only when CORVEL_CAPTURES_DIR is set.
void capturer(QWidget& w, const char* nom) {
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR")) {
    EXPECT_TRUE(w.grab().save(QString::fromLocal8Bit(dossier) + "/" + nom + ".png")) << nom;
  }
}

std::string premier_nom(const fs::path& f) {
  platform::sqlite::Connection c(f, SQLITE_OPEN_READONLY, 2000);
  platform::sqlite::Statement s(c.get(), "SELECT Nom_court FROM mark ORDER BY rowid LIMIT 1");
  // The first mark's short name by rowid, or "" when there is no row or the statement fails.
  return s.ok() && s.step() == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)) : "";
}

// Counts windows titled alvo_exe, which tells a second process apart from the first being brought
// forward.
int instances_alvo() {
  int n = 0;
  for (const auto& t : platform::list_titles()) n += t == "alvo_exe";
  return n;
}

class Lanceur : public ::testing::Test {
 protected:
  // Demo content, with the programs kept off PATH. Label3's text and sponsor.ini's Caption come
  // from updater.ini's Version, not from sponsor.ini's own Version.
  Lanceur() : inst_(Installation::Contenu::Demo, Installation::Programmes::HorsPath) {
    std::ofstream(inst_.donnees() / "sponsor.ini")
        << "[Sponsor]\nTexte1=Voilerie de Kernevel\nTexte2=Larmor-Plage\nVersion=ancienne\n";
    std::ofstream(inst_.donnees() / "updater.ini") << "[Sponsor]\nVersion=Alvo 3G v4\nPossible=NON\n";
  }
  // The window is destroyed first; then alvo_exe and the companions it started are stopped, so
  // that no process from one test lives on into the next.
  ~Lanceur() override {
    fenetre_.reset();
    // The main program this test started and its companions.
    test::arreter_suite(inst_);
  }

  void ouvrir() {
    // Programs are searched in the build's bin folder, then in the data folder, then on a minimal
    // PATH.
    platform::ProgramSearch recherche{CORVEL_BIN_DIR, inst_.donnees(), "/usr/bin:/bin"};
    fenetre_ = std::make_unique<FenetreLancement>(inst_.donnees(), recherche);
    // Records each message box's text and answers with the next queued reply, or Ok once the queue
    // is empty.
    fenetre_->set_boite([this](QMessageBox::Icon, const QString& texte, QMessageBox::StandardButtons) {
      vues_.push_back(texte);
      if (reponses_.empty()) return QMessageBox::Ok;
      const auto r = reponses_.front();
      reponses_.pop_front();
      return r;
    });
    fenetre_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre_.get()));
  }
  // Runs the slide to its end one step at a time, without waiting on the 15 ms timer.
  void glisser() {
    while (!fenetre_->glissement_fini()) fenetre_->glisser_un_pas();
  }
  // The four buttons are SpeedButton1 to SpeedButton4.
  QPushButton* bouton(int n) { return fenetre_->findChild<QPushButton*>(QStringLiteral("SpeedButton%1").arg(n)); }
  void cliquer(int n) {
    // A hidden button must not be clicked, so visibility is checked first.
    ASSERT_TRUE(bouton(n)->isVisible());
    QTest::mouseClick(bouton(n), Qt::LeftButton);
  }

  Installation inst_;
  std::unique_ptr<FenetreLancement> fenetre_;
  std::vector<QString> vues_;
  std::deque<QMessageBox::StandardButton> reponses_;
};

TEST_F(Lanceur, TheWindowShowsTheSponsorLinesAndTheDisclaimerThenTheTitleSlidesApartAndTheButtonsAppear) {
  ouvrir();
  EXPECT_EQ(fenetre_->windowTitle(), QStringLiteral("Lancement logiciel Alvo"));
  EXPECT_EQ(fenetre_->size(), QSize(361, 263));
  EXPECT_TRUE(fenetre_->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_FALSE(fenetre_->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(fenetre_->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(fenetre_->findChild<QLabel*>("Label1")->text(), QStringLiteral("Voilerie de Kernevel"));
  EXPECT_EQ(fenetre_->findChild<QLabel*>("Label2")->text(), QStringLiteral("Larmor-Plage"));
  EXPECT_EQ(fenetre_->findChild<QLabel*>("Label3")->text(), QStringLiteral("Alvo 3G v4"));
  EXPECT_EQ(platform::IniFile(inst_.donnees() / "sponsor.ini").read_string("Sponsor", "Caption", ""), "Alvo 3G v4");
  const QStringList memo = fenetre_->findChild<QPlainTextEdit*>("Memo2")->toPlainText().split('\n');
  ASSERT_EQ(memo.size(), 6);
  EXPECT_EQ(memo[0], QStringLiteral("  Aucun  service  hydrographique  officiel  n'a vérifié les informations  "));
  EXPECT_EQ(memo[4], QStringLiteral("d'utiliser   les   documents   nautiques   appropriés   prévus   par   les "));
  EXPECT_EQ(memo[5], QStringLiteral("réglements nationaux ou internationaux."));
  EXPECT_TRUE(fenetre_->findChild<QPlainTextEdit*>("Memo2")->isReadOnly());
  // On screen, whatever the screen's height.
  const QRect ecran = fenetre_->screen()->availableGeometry();
  // The window's top-left corner must lie within the available screen area.
  EXPECT_TRUE(ecran.contains(fenetre_->frameGeometry().topLeft())) << fenetre_->y();

  auto* p5 = fenetre_->findChild<QFrame*>("Panel5");
  auto* p6 = fenetre_->findChild<QFrame*>("Panel6");
  EXPECT_EQ(p5->x(), 2);
  EXPECT_EQ(p6->x(), 177);
  EXPECT_EQ(p5->findChild<QLabel*>("Label4")->text(), QStringLiteral("ALVO"));
  EXPECT_EQ(p6->findChild<QLabel*>("Label5")->text(), QStringLiteral("-3G"));
  // The start timer fires after 500 ms; then the slide moves one step every 15 ms.
  EXPECT_TRUE(fenetre_->minuterie_depart().isActive());
  EXPECT_EQ(fenetre_->minuterie_depart().interval(), 500);
  EXPECT_EQ(fenetre_->minuterie_glissement().interval(), 15);
  capturer(*fenetre_, "lanceur_avant_glissement");
  // 34 steps leave Panel5 at -168: not yet below -170.
  for (int i = 0; i < 34; ++i) fenetre_->glisser_un_pas();
  EXPECT_EQ(p5->x(), -168);
  EXPECT_EQ(p6->x(), 177 + 170);
  for (int n = 1; n <= 4; ++n) EXPECT_FALSE(bouton(n)->isVisible());
  fenetre_->glisser_un_pas();
  EXPECT_TRUE(fenetre_->glissement_fini());
  EXPECT_EQ(p5->x(), -173);
  EXPECT_EQ(bouton(1)->text(), QStringLiteral("Lancer le logiciel Alvo"));
  EXPECT_EQ(bouton(2)->text(), QStringLiteral("Restaurer les routes et les marques a partir d'une clef USB"));
  EXPECT_EQ(bouton(3)->text(), QStringLiteral("Quitter"));
  EXPECT_EQ(bouton(4)->text(), QStringLiteral("Restaurer les bases de données"));
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(bouton(n)->isVisible());
  capturer(*fenetre_, "lanceur_apres_glissement");
  // Quit hides the window and starts nothing.
  cliquer(3);
  EXPECT_FALSE(fenetre_->isVisible());
  EXPECT_FALSE(fenetre_->suite_lancee());
  EXPECT_FALSE(platform::find_window("alvo_exe"));
}

TEST_F(Lanceur, TheMainProgramOutlivesTheLauncherAndASecondLaunchOnlyBringsItForward) {
  ouvrir();
  glisser();
  cliquer(1);
  EXPECT_FALSE(fenetre_->isVisible());
  EXPECT_TRUE(fenetre_->suite_lancee());
  // Destroying the launcher does not end alvo_exe, which was started detached.
  fenetre_.reset();
  ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe"); }));
  const platform::IniFile sponsor(inst_.donnees() / "sponsor.ini");
  // Launching sets XMAP and Accueil to OUI in sponsor.ini.
  EXPECT_EQ(sponsor.read_string("Sponsor", "XMAP", ""), "OUI");
  EXPECT_EQ(sponsor.read_string("Sponsor", "Accueil", ""), "OUI");
  // Kept so the second launch can be shown to reuse the same process.
  const auto pid = support::pid_programme("alvo_exe", inst_.donnees());
  ASSERT_TRUE(pid);

  // While it runs, the restore is refused and the tables are left alone.
  ouvrir();
  glisser();
  bool demande = false;
  // Records whether a source was asked for; while alvo_exe runs, none must be.
  fenetre_->set_choix_source([&](QWidget*) {
    demande = true;
    return std::optional<fs::path>(inst_.racine());
  });
  cliquer(2);
  EXPECT_FALSE(demande);
  ASSERT_EQ(vues_.size(), 1u);
  EXPECT_TRUE(vues_[0].contains(QStringLiteral("quittez-le")));
  EXPECT_TRUE(fenetre_->isVisible());

  cliquer(1);
  EXPECT_FALSE(fenetre_->isVisible());
  fenetre_.reset();
  // Brought forward: still one main program, the same process.
  EXPECT_EQ(instances_alvo(), 1);
  EXPECT_EQ(support::pid_programme("alvo_exe", inst_.donnees()), pid);
}

TEST_F(Lanceur, RoutesAndMarksRestoredFromTheStickAfterAYesThenTheMainProgramStarts) {
  TempDir clef;
  // The stick holds the installation's marks with one renamed.
  {
    // The SQLite backup API copies the installation's whole marks database onto the stick; the
    // first mark is then renamed there.
    platform::sqlite::Connection src(inst_.table("mark.db"), SQLITE_OPEN_READONLY, 2000);
    platform::sqlite::Connection dst(clef.path() / "mark.db", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, 2000);
    auto* b = sqlite3_backup_init(dst.get(), "main", src.get(), "main");
    ASSERT_EQ(sqlite3_backup_step(b, -1), SQLITE_DONE);
    sqlite3_backup_finish(b);
    dst.exec("UPDATE mark SET Nom_court = 'Restaurée' WHERE rowid = (SELECT min(rowid) FROM mark)");
  }
  const std::string avant = premier_nom(inst_.table("mark.db"));
  ouvrir();
  glisser();
  fenetre_->set_choix_source([&](QWidget*) { return std::optional<fs::path>(clef.path()); });
  // Answering No leaves the tables untouched and the launcher up, and starts no alvo_exe.
  reponses_ = {QMessageBox::No};
  cliquer(2);
  EXPECT_EQ(premier_nom(inst_.table("mark.db")), avant);
  EXPECT_TRUE(fenetre_->isVisible());
  EXPECT_FALSE(platform::find_window("alvo_exe"));

  // Answering Yes restores the table, keeps the former one under kSuffixeAncien, hides the
  // launcher and starts alvo_exe.
  reponses_ = {QMessageBox::Yes};
  cliquer(2);
  EXPECT_EQ(vues_.size(), 2u);  // the two questions, no refusal
  EXPECT_FALSE(fenetre_->isVisible());
  EXPECT_EQ(premier_nom(inst_.table("mark.db")), "Restaurée");
  EXPECT_EQ(premier_nom(inst_.table(std::string("mark.db") + launcher::kSuffixeAncien)), avant);
  ASSERT_TRUE(attendre([] { return platform::find_window("alvo_exe"); }));
}

TEST_F(Lanceur, AStickWithoutBackupOrNoStickAtAllIsSaidAndTheLauncherStays) {
  ouvrir();
  glisser();
  TempDir vide;
  // An empty folder stands for a stick that holds neither routes nor marks.
  fenetre_->set_choix_source([&](QWidget*) { return std::optional<fs::path>(vide.path()); });
  cliquer(2);
  ASSERT_EQ(vues_.size(), 1u);
  EXPECT_TRUE(vues_[0].startsWith(QStringLiteral("Ni routes ni marques")));
  EXPECT_TRUE(fenetre_->isVisible());
  // This check runs only on a machine with no removable volume. With the chooser cleared, the
  // launcher must then say that no stick was found.
  if (launcher::volumes_amovibles().empty()) {
    fenetre_->set_choix_source({});
    cliquer(2);
    ASSERT_EQ(vues_.size(), 2u);
    EXPECT_TRUE(vues_[1].startsWith(QStringLiteral("Aucune clef USB")));
    EXPECT_TRUE(fenetre_->isVisible());
  }
  EXPECT_FALSE(platform::find_window("alvo_exe"));
}

TEST_F(Lanceur, TheDatabaseRestoreProgramStartsInBdOrIsSaidMissing) {
  ouvrir();
  glisser();
  // No restore_bases program exists in bd yet, so the launcher says it is missing and stays up.
  cliquer(4);
  ASSERT_EQ(vues_.size(), 1u);
  EXPECT_TRUE(vues_[0].contains(QStringLiteral("introuvable")));
  EXPECT_TRUE(fenetre_->isVisible());

  const fs::path trace = inst_.racine() / "restauration.txt";
  std::ofstream(inst_.donnees() / "bd" / "restauration_bases") << "#!/bin/sh\npwd > '" << trace.string() << "'\n";
  fs::permissions(inst_.donnees() / "bd" / "restauration_bases", fs::perms::owner_all);
  cliquer(4);
  EXPECT_FALSE(fenetre_->isVisible());
  // Waits until the script has written its line, then checks that it ran in bd.
  ASSERT_TRUE(attendre([&] { return fs::exists(trace) && fs::file_size(trace) > 0; }));
  std::string dossier;
  std::getline(std::ifstream(trace), dossier);
  EXPECT_EQ(fs::path(dossier), inst_.donnees() / "bd");
}

}  // namespace
