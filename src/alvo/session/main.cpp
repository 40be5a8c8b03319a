// alvo_exe: the main navigation program. Without one of its two start
// tokens it ends at once, silently, before touching anything.
#include <QScopeGuard>

#include <filesystem>

#include "alvo/session/demarrage.hpp"
#include "alvo/session/session.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/shutdown_signals.hpp"

int main(int argc, char** argv) {
  using namespace corvel::alvo::session;
  namespace platform = corvel::platform;
  const auto mode = mode_depart(argc, argv);
  if (!mode) return 0;
  platform::ApplicationGardee app(argc, argv, "alvo_exe");
  QApplication::setApplicationName(QString::fromUtf8(kTitreApplication.data()));
  // Caught from the start: the session's title is on the bus before its
  // window is shown, and a termination asked in between must still run the
  // close sequence (the chart server and centrale told to end), not kill.
  Session* active = nullptr;
  bool arret_demande = false;
  platform::ShutdownSignals arret([&active, &arret_demande, &app] {
    if (!active) {
      arret_demande = true;
      return;
    }
    active->fermer(true);
    app.quit();
  });
  return platform::run_guarded("alvo_exe", [&] {
    Session session(*mode, std::filesystem::current_path());
    // What an event, a timer or a companion's message lets through goes to
    // the status bar, as a failed cycle does.
    app.set_reporter([&session](const std::string& m) { session.erreur_cycle(m); });
    const auto sans_rapport = qScopeGuard([&app] { app.set_reporter({}); });
    if (!session.creer()) return 0;
    // The main window's close ends the program even when one of its other
    // windows is still open (a docked magnifier, a target window...).
    auto& fenetre = session.fenetre();
    fenetre.avant_fermeture = [avant = fenetre.avant_fermeture, &app] {
      if (avant && !avant()) return false;
      QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
      return true;
    };
    session.montrer();
    active = &session;
    const auto inactive = qScopeGuard([&active] { active = nullptr; });
    // A terminated program closes as its window would: nothing refuses it.
    if (arret_demande) {
      session.fermer(true);
      return 0;
    }
    return QApplication::exec();
  });
}
