// chartsrv: the chart server. It runs in the working directory it shares
// with alvo_exe and answers on the bus under its window title.
#include <filesystem>
#include <memory>

#include "chartsrv/fenetre.hpp"
#include "chartsrv/serveur.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/qt/shutdown_signals.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/messages.hpp"
#include "shared/contrats/serveur_carte.hpp"

int main(int argc, char** argv) {
  namespace sc = corvel::contrats::serveur_carte;
  namespace platform = corvel::platform;
  // The server's window shows frames only: a caught error goes to standard error.
  platform::ApplicationGardee app(argc, argv, "chartsrv");
  QApplication::setApplicationName(QString::fromUtf8(sc::kProgramme.data(), static_cast<qsizetype>(sc::kProgramme.size())));
  QApplication::setQuitOnLastWindowClosed(false);
  return platform::run_guarded("chartsrv", [&] {
    platform::Registry registre;
    auto tables = std::make_shared<const corvel::chartengine::TablesS57>();
    corvel::chartsrv::ServeurCarte serveur(registre, std::filesystem::current_path(), platform::bus_runtime_folder(),
                                           tables);
    corvel::chartsrv::CMainFrame frame(serveur);
    // SIGTERM, SIGINT and alvo_exe gone end the server as its close
    // message does: the window's place kept for the next start, then the end.
    const auto fermer = [&frame, &serveur] {
      const QRect r = frame.geometry();
      serveur.enregistrer_placement({r.left(), r.top(), r.width(), r.height()});
      frame.close();
      QCoreApplication::quit();
    };
    platform::ShutdownSignals arret(fermer);
    // Started by alvo_exe, it follows it from the start; run alone, once seen.
    platform::BusWatch veille(corvel::contrats::kTitreAlvo, fermer, platform::started_by() == corvel::contrats::kTitreAlvo);
    return platform::run_on_bus("chartsrv", sc::kTitre, nullptr,
                                [&frame](const platform::BusMessage& m) { return frame.message(m); },
                                [&frame] { frame.demarrer(); });
  });
}
