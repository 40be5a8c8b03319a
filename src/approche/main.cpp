// Vevizode: the approach display. Started by alvo_exe with its token (and
// "2" for the docked form); without the token or without the marks table it
// ends at once.
#include <QScreen>
#include <QThread>

#include <filesystem>

#include "approche/jeton.hpp"
#include "approche/tables.hpp"
#include "approche/ui/tdetails.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/qt/shutdown_signals.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/messages.hpp"

int main(int argc, char** argv) {
  namespace a = corvel::approche;
  namespace platform = corvel::platform;
  const auto forme = a::forme_jeton(argc, argv);
  if (!forme) return 0;
  const auto dossier = std::filesystem::current_path();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(a::chemin_marques(dossier), ec)) return 0;
  // The display has no message line: a caught error goes to standard error only.
  platform::ApplicationGardee app(argc, argv, "Vevizode");
  const std::string_view titre = corvel::contrats::kTitreVevizode;
  QApplication::setApplicationName(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())));
  return platform::run_guarded("Vevizode", [&] {
    // alvo_exe closes the previous display just before starting this one: let
    // it leave the title free rather than fail to take it.
    for (int i = 0; i < 30 && platform::find_window(titre); ++i) QThread::msleep(100);
    platform::Registry registre;
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    a::ui::Tdetails form(dossier, *forme, {g.width(), g.height()}, registre);
    // SIGTERM, SIGINT and alvo_exe gone close the display as its window's
    // close does.
    const auto fermer = [&form] {
      form.close();
      QCoreApplication::quit();
    };
    platform::ShutdownSignals arret(fermer);
    // Started by alvo_exe, it follows it from the start; run alone, once seen.
    platform::BusWatch veille(corvel::contrats::kTitreAlvo, fermer, platform::started_by() == corvel::contrats::kTitreAlvo);
    return platform::run_on_bus("Vevizode", titre, &form,
                                [&form](const platform::BusMessage& m) { return form.message(m); },
                                [&form] { form.montrer(); });
  });
}
