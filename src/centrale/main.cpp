// centrale: the NMEA multiplexer. Its command line is ignored; it runs in the
// current directory (the installation) and answers on the bus as "centrale".
#include <QScopeGuard>
#include <QStatusBar>

#include <filesystem>
#include <string_view>

#include "centrale/tf_mult.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/qt/shutdown_signals.hpp"
#include "shared/contrats/messages.hpp"

namespace {

// alvo_exe starts centrale with its own start token ("Centrale 71402563").
constexpr std::string_view kJetonAlvo = "71402563";

}  // namespace

int main(int argc, char** argv) {
  namespace platform = corvel::platform;
  // Started by alvo_exe, centrale follows it from the start; run alone, once
  // it has seen it.
  bool demarree_par_alvo = false;
  for (int i = 1; i < argc; ++i) demarree_par_alvo = demarree_par_alvo || argv[i] == kJetonAlvo;
  platform::ApplicationGardee app(argc, argv, "centrale");
  const std::string_view titre = corvel::contrats::kTitreCentrale;
  QApplication::setApplicationName(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())));
  // The window hides itself and refuses to close while the main program runs:
  // the end comes from its close handler only.
  QApplication::setQuitOnLastWindowClosed(false);

  return platform::run_guarded("centrale", [&] {
    // The window first (its tables exist once the title answers), then the title.
    corvel::centrale::Tf_mult form(std::filesystem::current_path());
    // A caught error shows on the status line for a while, then the links' state again.
    app.set_reporter([&form](const std::string& m) { form.statusBar()->showMessage(QString::fromStdString(m), 10000); });
    const auto sans_rapport = qScopeGuard([&app] { app.set_reporter({}); });
    // SIGTERM, SIGINT and alvo_exe gone: the ports released as alvo_exe's
    // close asks (1128), then the window's end path. The window refuses to
    // close while alvo_exe runs; these end the program all the same.
    const auto fermer = [&form] {
      form.message({corvel::contrats::vers_centrale::kLibererPorts, 0, 0});
      form.close();
      QCoreApplication::quit();
    };
    platform::ShutdownSignals arret(fermer);
    platform::BusWatch veille(corvel::contrats::kTitreAlvo, fermer,
                              demarree_par_alvo || platform::started_by() == corvel::contrats::kTitreAlvo);
    return platform::run_on_bus("centrale", titre, &form,
                                [&form](const platform::BusMessage& m) { return form.message(m); },
                                [&form] { form.show(); });
  });
}
