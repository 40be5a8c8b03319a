// repetiteurs: the instrument strip docked beside alvo_exe. Started by
// alvo_exe with its token; anything else ends it at once.
#include <QScreen>

#include <filesystem>

#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/qt/shutdown_signals.hpp"
#include "repetiteurs/jetons.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "shared/contrats/messages.hpp"

int main(int argc, char** argv) {
  namespace platform = corvel::platform;
  const auto mode = corvel::repetiteurs::mode_jeton(argc, argv);
  if (!mode) return 0;
  // The strip has no message line: a caught error goes to standard error only.
  platform::ApplicationGardee app(argc, argv, "repetiteurs");
  const std::string_view titre = corvel::contrats::kTitreRepetiteurs;
  QApplication::setApplicationName(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())));

  return platform::run_guarded("repetiteurs", [&] {
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    corvel::repetiteurs::Tvoile form({std::filesystem::current_path(), *mode, {g.width(), g.height()}});
    // SIGTERM, SIGINT and alvo_exe gone close the strip as its window's
    // close does: the main window given its width back, the session row
    // ended ("Fin").
    const auto fermer = [&form] {
      form.close();
      QCoreApplication::quit();
    };
    platform::ShutdownSignals arret(fermer);
    // Started by alvo_exe, it follows it from the start; run alone, once seen.
    platform::BusWatch veille(corvel::contrats::kTitreAlvo, fermer, platform::started_by() == corvel::contrats::kTitreAlvo);
    return platform::run_on_bus("repetiteurs", titre, &form,
                                [&form](const platform::BusMessage& m) { return form.message(m); },
                                [&form] { form.show(); });
  });
}
