// The help menu of the three "Aide en ligne" buttons as the skipper uses it:
// its items in order, each reaching its handler (the desktop's opener, a
// stand-in "xdg-open" first on PATH, records what it is given), the updater
// started and the program then closed, and the remote-assistance server of
// the installation's "atelier" started once and ended with the program.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <signal.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>

#include "attente.hpp"
#include "platform/registry.hpp"
#include "platform/table.hpp"
#include "scenario.hpp"
#include "shared/registre.hpp"

namespace corvel::scenarios {
namespace {

// An environment variable set for one test and put back after it.
class Variable {
 public:
  // Keeps the earlier value only when the variable was set, then overwrites it (the third argument
  // 1).
  Variable(const char* nom, const std::string& valeur) : nom_(nom) {
    if (const char* v = std::getenv(nom)) ancienne_ = v;
    ::setenv(nom, valeur.c_str(), 1);
  }
  // Restores the earlier value, or unsets the variable if it had none before.
  ~Variable() {
    if (ancienne_)
      ::setenv(nom_, ancienne_->c_str(), 1);
    else
      ::unsetenv(nom_);
  }
  // Not copyable, so each set is restored exactly once.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;

 private:
  // Keeps the caller's pointer, not a copy; the tests pass string literals.
  const char* nom_;
  std::optional<std::string> ancienne_;
};

// Answers the message boxes as they come, in order, and keeps what they said.
class Repondeur {
 public:
  struct Boite {
    QString titre, texte;
    QMessageBox::Icon icone;
  };
  // Every 5 ms, looks for a visible modal message box; if an answer is queued, records the box and
  // clicks that answer. A box with no queued answer stays open, so answers must be queued before
  // the action that shows it. The timer fires inside the box's own event loop.
  Repondeur() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* b = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!b || !b->isVisible() || reponses_.empty()) return;
      vues.push_back({b->windowTitle(), b->text(), b->icon()});
      const auto r = reponses_.front();
      reponses_.pop_front();
      b->button(r)->click();
    });
    timer_.start();
  }
  // Answers are used first in, first out, across calls.
  void repondre(std::initializer_list<QMessageBox::StandardButton> r) { reponses_.insert(reponses_.end(), r); }
  std::vector<Boite> vues;

 private:
  QTimer timer_;
  std::deque<QMessageBox::StandardButton> reponses_;
};

// A missing file yields an empty vector, so waits on line counts simply keep polling.
std::vector<std::string> lignes_de(const fs::path& f) {
  std::vector<std::string> v;
  std::ifstream in(f);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::string contenu(const fs::path& f) {
  std::ifstream in(f);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class Tx25Aide : public Scenario {
 protected:
  Tx25Aide() {
    fs::create_directories(bin_);
    // What the opener is given: the number of arguments, then each one.
    script(bin_ / "xdg-open", "printf '%s\\n' \"$#\" \"$@\" >> '" + journal("xdg-open").string() + "'\n");
  }

  fs::path journal(const std::string& nom) const { return inst_.racine() / (nom + ".journal"); }
  // A stand-in program: it notes its pid, folder and arguments, then runs `suite`.
  void programme_factice(const fs::path& f, const std::string& suite = "") {
    // Logs one line per run: the shell's pid, its working folder and its arguments.
    script(f, "echo \"$$ $PWD $*\" >> '" + journal(f.filename().string()).string() + "'\n" + suite);
  }
  static void script(const fs::path& f, const std::string& corps) {
    fs::create_directories(f.parent_path());
    std::ofstream(f) << "#!/bin/sh\n" << corps;
    // owner_all makes the script executable by its owner.
    fs::permissions(f, fs::perms::owner_all);
  }
  void sponsor(const std::string& texte) { std::ofstream(donnees_ / "sponsor.ini") << texte; }

  QMenu& ouvrir_menu(const char* bouton = "Aide_en_ligne_navigation") {
    // Clicks the named button, then looks up the menu; a missing button is reported but does not
    // stop the test, while a missing menu throws.
    auto* b = s().fenetre().findChild<QPushButton*>(QString::fromLatin1(bouton));
    EXPECT_TRUE(b) << bouton;
    if (b) b->click();
    auto* m = s().fenetre().findChild<QMenu*>(QStringLiteral("Menu_aide"));
    if (!m) throw std::runtime_error("pas de menu d'aide");
    return *m;
  }
  QAction& action(const char* nom) {
    // Reopens the menu on each lookup, so item states follow the sponsor.ini present at that
    // moment.
    auto& m = ouvrir_menu();
    for (auto* a : m.actions())
      if (a->objectName() == QLatin1String(nom)) return *a;
    throw std::runtime_error(std::string("pas d'élément ") + nom);
  }
  void choisir(const char* nom) {
    auto& a = action(nom);
    // ouvrir_menu() clicks the button again before the menu is hidden.
    a.trigger();
    ouvrir_menu().hide();
  }
  bool marque_du_navire() const {
    auto t = platform::Table::open(table("mark.db"));
    // True only when mark.db has a row named after the boat whose Calques equals 9; s_nom_ must be
    // set first.
    return t.locate("Nom_court", s_nom_) && t.as_float("Calques") == 9;
  }

  const fs::path bin_ = inst_.racine() / "bin-aide";
  Variable path_{"PATH", bin_.string() + ":/usr/bin:/bin"};
  Repondeur repondeur_;
  std::string s_nom_;
};

TEST_F(Tx25Aide, EachPageHasTheButtonAndTheMenuListsItsItemsInOrder) {
  // Ports is empty while Meteo and Page are set.
  sponsor("[Sponsor]\nMeteo=https://meteo.exemple.fr/bretagne\nPorts=\nPage=http://www.corvel.fr\n");
  ouvrir();
  for (const char* bouton : {"Aide_en_ligne_navigation", "Aide_en_ligne_routes", "Aide_en_ligne_cartographie"}) {
    auto* b = s().fenetre().findChild<QPushButton*>(QString::fromLatin1(bouton));
    ASSERT_TRUE(b) << bouton;
    EXPECT_EQ(b->text(), QStringLiteral("Aide en ligne"));
    auto& m = ouvrir_menu(bouton);
    EXPECT_TRUE(m.isVisible()) << bouton;
    QStringList vus;
    for (auto* a : m.actions()) vus << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(vus, (QStringList{"Aide Alvo", "-", "Météo Alvo", "Instructions nautiques", "-", "Corvel", "-",
                                "Mise à jour", "-", "Assistance à distance", "Configurer l'assistance a distance"}))
        << bouton;
    m.hide();
  }
  // "Ports" is empty: its item cannot be chosen; the others can.
  EXPECT_FALSE(action("Instructions_nautiques").isEnabled());
  // After the rewrite, Ports is set and Meteo is gone, and each opening shows it.
  EXPECT_TRUE(action("Meteo_alvo").isEnabled());
  EXPECT_TRUE(action("Corvel").isEnabled());
  // sponsor.ini is read at each opening.
  sponsor("[Sponsor]\nPorts=ports.htm\n");
  EXPECT_TRUE(action("Instructions_nautiques").isEnabled());
  EXPECT_FALSE(action("Meteo_alvo").isEnabled());
}

TEST_F(Tx25Aide, TheWebItemsReachTheOpenerWithOneArgumentAndABadAddressIsRefused) {
  fs::create_directories(donnees_ / "Docs");
  std::ofstream(donnees_ / "Docs" / "Ports.htm") << "<html></html>";
  // The Meteo address holds "&" and must still reach the opener as one argument; Ports is given
  // with a backslash and resolves to the existing Docs/Ports.htm under the data folder; Page is a
  // javascript: address.
  sponsor("[Sponsor]\nMeteo=https://meteo.exemple.fr/bretagne?j=1&h=2\nPorts=docs\\ports.htm\n"
          "Page=javascript:alert(1)\n");
  ouvrir();
  choisir("Meteo_alvo");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("xdg-open")).size() == 2; }));
  choisir("Instructions_nautiques");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("xdg-open")).size() == 4; }));
  const std::vector<std::string> attendus{"1", "https://meteo.exemple.fr/bretagne?j=1&h=2", "1",
                                          (donnees_ / "Docs" / "Ports.htm").string()};
  EXPECT_EQ(lignes_de(journal("xdg-open")), attendus);

  repondeur_.repondre({QMessageBox::Ok});
  // The javascript: address shows a box titled Corvel naming it, and no opener call follows: the
  // log stays at 4 lines after events are processed.
  choisir("Corvel");
  ASSERT_EQ(repondeur_.vues.size(), 1u);
  EXPECT_EQ(repondeur_.vues[0].titre, QStringLiteral("Corvel"));
  EXPECT_TRUE(repondeur_.vues[0].texte.contains(QStringLiteral("javascript:alert(1)")));
  QApplication::processEvents();
  EXPECT_EQ(lignes_de(journal("xdg-open")).size(), 4u);
}

TEST_F(Tx25Aide, AideAlvoOpensTheManualOfAlvobaseOrAsksToInstallIt) {
  ouvrir();
  // No installation known: the manual cannot be found.
  repondeur_.repondre({QMessageBox::Ok});
  // With no installation known, a critical box asks to install the manual.
  choisir("Aide_alvo");
  ASSERT_EQ(repondeur_.vues.size(), 1u);
  EXPECT_EQ(repondeur_.vues[0].titre, QStringLiteral("Aide Alvo"));
  EXPECT_EQ(repondeur_.vues[0].texte, QStringLiteral("Installer le manuel Easy_Alvo à partir de votre CD-ROM"));
  EXPECT_EQ(repondeur_.vues[0].icone, QMessageBox::Critical);
  s().fenetre().close();
  // The first session is closed and a new one opened once the installation is set up.
  session_.reset();

  // An installation whose alvobase.ini names the manual's folder.
  const fs::path installation = inst_.racine() / "programmes" / "ALVO";
  script(installation / "alvo", "");
  const fs::path manuel = inst_.racine() / "manuel";
  fs::create_directories(manuel);
  std::ofstream(manuel / "easy_alvo.htm") << "<html></html>";
  std::ofstream(installation / "alvobase.ini") << "[Repertoires]\nEasyalvo=" << manuel.string() << "\n";
  // The registry names the programs folder; alvobase.ini in its ALVO subfolder names the manual's
  // folder, so the opener gets manuel/easy_alvo.htm.
  platform::Registry().write_string(platform::kKeyCorvel, shared::kSectionRacine, shared::kValeurDossierAlvo,
                                    (inst_.racine() / "programmes").string());
  ouvrir();
  choisir("Aide_alvo");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("xdg-open")).size() == 2; }));
  EXPECT_EQ(lignes_de(journal("xdg-open")), (std::vector<std::string>{"1", (manuel / "easy_alvo.htm").string()}));
  // No second box is shown.
  EXPECT_EQ(repondeur_.vues.size(), 1u);
}

TEST_F(Tx25Aide, MiseAJourStartsTheUpdaterThenTheProgramClosesThroughItsOwnClose) {
  programme_factice(donnees_ / "updater");
  ouvrir();
  // The boat name is taken before the update, so marque_du_navire can look it up.
  s_nom_ = s().navire().nom;
  ASSERT_FALSE(marque_du_navire());
  choisir("Mise_a_jour");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("updater")).size() == 1; }));
  // Started in the data folder, with no argument.
  std::istringstream appel(lignes_de(journal("updater")).at(0));
  std::string pid, dossier, reste;
  // The log line splits into pid, folder and the rest; an empty rest means the updater got no
  // argument.
  appel >> pid >> dossier >> reste;
  EXPECT_EQ(fs::path(dossier), donnees_);
  EXPECT_TRUE(reste.empty());
  // The main window closed through the session's close: the boat is kept as a mark.
  EXPECT_FALSE(s().fenetre().isVisible());
  EXPECT_TRUE(marque_du_navire());
  EXPECT_TRUE(repondeur_.vues.empty());
}

TEST_F(Tx25Aide, MiseAJourWithoutTheUpdaterTellsItAndTheProgramStays) {
  ouvrir();
  s_nom_ = s().navire().nom;
  // Without the updater a box says it cannot be found, the window stays open and no mark is
  // written.
  repondeur_.repondre({QMessageBox::Ok});
  choisir("Mise_a_jour");
  ASSERT_EQ(repondeur_.vues.size(), 1u);
  EXPECT_EQ(repondeur_.vues[0].titre, QStringLiteral("Mise à jour"));
  EXPECT_TRUE(repondeur_.vues[0].texte.contains(QStringLiteral("introuvable")));
  EXPECT_TRUE(s().fenetre().isVisible());
  EXPECT_FALSE(marque_du_navire());
}

TEST_F(Tx25Aide, TheAtelierServerStartsOnceOnYesWithAPrivatePasswordAndEndsWithTheProgram) {
  Variable affichage("DISPLAY", ":5");
  // exec keeps the logged pid for sleep, so the pid in the log stays alive as the server until it
  // is ended.
  programme_factice(donnees_ / "atelier" / "winvnc4", "exec sleep 600\n");
  ouvrir();
  // No: nothing is shared.
  repondeur_.repondre({QMessageBox::No});
  choisir("Assistance_a_distance");
  ASSERT_EQ(repondeur_.vues.size(), 1u);
  EXPECT_EQ(repondeur_.vues[0].titre, QStringLiteral("Assistance à distance"));
  EXPECT_TRUE(repondeur_.vues[0].texte.startsWith(QStringLiteral("Pour accéder a l'assistance à distance vous devez:")));
  EXPECT_FALSE(fs::exists(journal("winvnc4")));

  // Yes, twice: one server, one password, told each time with the addresses.
  repondeur_.repondre({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Ok});
  choisir("Assistance_a_distance");
  choisir("Assistance_a_distance");
  ASSERT_EQ(repondeur_.vues.size(), 5u);
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("winvnc4")).size() == 1; }));
  QApplication::processEvents();
  // Two Yes answers start the server only once, and both boxes give the same text and password.
  EXPECT_EQ(lignes_de(journal("winvnc4")).size(), 1u);
  const QString texte = repondeur_.vues[2].texte;
  EXPECT_EQ(repondeur_.vues[4].texte, texte);
  // The password follows the 15-character label "Mot de passe : " and is 8 characters long.
  const auto mdp = texte.mid(texte.indexOf(QStringLiteral("Mot de passe : ")) + 15).toStdString();
  ASSERT_EQ(mdp.size(), 8u) << texte.toStdString();

  std::istringstream appel(lignes_de(journal("winvnc4")).at(0));
  pid_t pid = 0;
  std::string dossier;
  std::vector<std::string> args;
  appel >> pid >> dossier;
  for (std::string a; appel >> a;) args.push_back(a);
  ASSERT_GE(args.size(), 4u);
  EXPECT_EQ(args[0], "-display");
  EXPECT_EQ(args[1], ":5");
  ASSERT_EQ(args[2], "-passwdfile");
  const fs::path fichier = args[3];
  // The password file passed to the server is readable and writable by its owner only, and holds
  // the password plus a newline.
  EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(contenu(fichier), mdp + "\n");
  // Signal 0 only checks that the process exists.
  EXPECT_EQ(::kill(pid, 0), 0);

  // The program's close ends the server and its password.
  s().fenetre().close();
  // After the program closes, the server's pid no longer exists and the password file is removed.
  EXPECT_TRUE(support::attendre([&] { return ::kill(pid, 0) != 0; }));
  EXPECT_FALSE(fs::exists(fichier));
}

TEST_F(Tx25Aide, WithoutAServerTheUpdateIsOfferedAndYesStartsTheUpdater) {
  programme_factice(donnees_ / "updater");
  ouvrir();
  // Without the atelier server, the box offers an update; No keeps the window open.
  repondeur_.repondre({QMessageBox::No});
  choisir("Assistance_a_distance");
  ASSERT_EQ(repondeur_.vues.size(), 1u);
  EXPECT_EQ(repondeur_.vues[0].texte,
            QStringLiteral("Pour accéder a l'assistance à distance, vous devez mettre à jour votre logiciel Alvo\n"
                           "Désirez vous mettre à jour votre logiciel Alvo?"));
  EXPECT_TRUE(s().fenetre().isVisible());
  repondeur_.repondre({QMessageBox::Yes});
  // Yes starts the updater and the window then closes.
  choisir("Assistance_a_distance");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("updater")).size() == 1; }));
  EXPECT_FALSE(s().fenetre().isVisible());
}

TEST_F(Tx25Aide, ConfigurerStartsTheAtelierVncconfigAndIsSilentWithoutIt) {
  ouvrir();
  // Without Atelier/VncConfig the item does nothing and shows no box.
  choisir("Configurer_assistance");
  QApplication::processEvents();
  EXPECT_TRUE(repondeur_.vues.empty());
  programme_factice(donnees_ / "Atelier" / "VncConfig");
  choisir("Configurer_assistance");
  ASSERT_TRUE(support::attendre([&] { return lignes_de(journal("VncConfig")).size() == 1; }));
  EXPECT_TRUE(repondeur_.vues.empty());
}

TEST_F(Tx25Aide, PictureOfTheMenu) {
  sponsor("[Sponsor]\nMeteo=https://meteo.exemple.fr\nPorts=\nPage=http://www.corvel.fr\n");
  ouvrir();
  auto& m = ouvrir_menu("Aide_en_ligne_cartographie");
  const QImage image = m.grab().toImage();
  ASSERT_FALSE(image.isNull());
  // The bottom-right pixel is taken as the background; more than 1% of other pixels shows the menu
  // drew its items. The image is saved only when CORVEL_CAPTURES_DIR is set.
  EXPECT_GT(part_non_unie(image, image.pixel(image.width() - 1, image.height() - 1)), 0.01);
  if (const char* dossier = std::getenv("CORVEL_CAPTURES_DIR"))
    EXPECT_TRUE(image.save(QString::fromLocal8Bit(dossier) + "/menu_aide.png"));
  m.hide();
}

}  // namespace
}  // namespace corvel::scenarios
