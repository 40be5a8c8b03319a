// chartsrv: the chart server. It runs in the working directory it shares
// with alvo_exe and answers on the bus under its window title.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>

#include "chartsrv/fenetre.hpp"
#include "chartsrv/serveur.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"

int main(int argc, char** argv) {
  namespace sc = corvel::contrats::serveur_carte;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(sc::kProgramme.data(), static_cast<qsizetype>(sc::kProgramme.size())));
  QApplication::setQuitOnLastWindowClosed(false);
  try {
    corvel::platform::Registry registre;
    auto tables = std::make_shared<const corvel::chartengine::TablesS57>();
    corvel::chartsrv::ServeurCarte serveur(registre, std::filesystem::current_path(),
                                           corvel::platform::bus_runtime_folder(), tables);
    corvel::chartsrv::CMainFrame frame(serveur);
    return corvel::platform::run_on_bus("chartsrv", sc::kTitre, nullptr,
                                        [&frame](const corvel::platform::BusMessage& m) { return frame.message(m); },
                                        [&frame] { frame.demarrer(); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "chartsrv: %s\n", e.what());
    return 1;
  }
}
