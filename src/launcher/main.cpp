// Alvo: the launcher of the suite, run in the installation folder (its
// current directory): the disclaimer, then the main program started or
// brought forward, routes and marks restored from a USB stick, or the
// database restore program started.
//   Alvo            the window; exit 0 once the suite was launched, 3 when
//                   the user left without launching it
//   Alvo --lancer   the normal launch at once, without the window (unattended
//                   demonstrations); exit 0, or 1 when alvo_exe is missing
#include <QCoreApplication>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "launcher/fenetre_lancement.hpp"
#include "launcher/lancement.hpp"
#include "launcher/sponsor.hpp"
#include "platform/qt/application_gardee.hpp"

int main(int argc, char** argv) {
  using namespace corvel;
  const auto ici = std::filesystem::current_path();
  if (argc > 1 && std::strcmp(argv[1], "--lancer") == 0) {
    QCoreApplication app(argc, argv);
    return platform::run_guarded("Alvo", [&] {
      // As at the window's show: the installed version into sponsor.ini.
      launcher::preparer_sponsor(ici);
      const auto l = launcher::lancement_normal(ici, platform::ProgramSearch::current());
      if (l.issue == launcher::IssueLancement::Restaure || l.issue == launcher::IssueLancement::Demarre) return 0;
      std::cerr << "Alvo : le logiciel Alvo (alvo_exe) n'a pas pu être lancé\n";
      return 1;
    });
  }
  if (argc > 1) {
    std::cerr << "usage: Alvo [--lancer]\n";
    return 2;
  }
  // The launcher has no message line: a caught error goes to standard error.
  platform::ApplicationGardee app(argc, argv, "Alvo");
  QApplication::setApplicationName(QStringLiteral("Alvo"));
  QGuiApplication::setDesktopFileName(QStringLiteral("corvel-alvo"));
  return platform::run_guarded("Alvo", [&] {
    launcher::FenetreLancement fenetre(ici, platform::ProgramSearch::current());
    fenetre.show();
    QApplication::exec();
    return fenetre.suite_lancee() ? 0 : 3;
  });
}
