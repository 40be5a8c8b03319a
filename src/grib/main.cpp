// AlvoGrib: imports the 10 m wind of a GRIB file into "gribdata.db" of the
// current directory (the data directory alvo_exe starts it in) and tells
// alvo_exe (1324).
//   AlvoGrib [FICHIER] [--echeance H]
#include <QScopeGuard>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "grib/ui/fenetre_grib.hpp"
#include "platform/bus_client.hpp"
#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/qt/bus_watch.hpp"
#include "platform/qt/process_start.hpp"
#include "platform/qt/shutdown_signals.hpp"
#include "shared/contrats/messages.hpp"

int main(int argc, char** argv) {
  using namespace corvel;
  std::optional<std::filesystem::path> fichier;
  std::optional<long> echeance;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--echeance" && i + 1 < argc) {
      char* fin = nullptr;
      const long h = std::strtol(argv[++i], &fin, 10);
      if (!fin || *fin != '\0' || h < 0) {
        std::cerr << "AlvoGrib: échéance invalide : " << argv[i] << '\n';
        return 2;
      }
      echeance = h;
    } else if (!fichier && !a.starts_with("-")) {
      fichier = std::filesystem::path(a);
    } else {
      std::cerr << "usage: AlvoGrib [FICHIER] [--echeance H]\n";
      return 2;
    }
  }
  platform::ApplicationGardee app(argc, argv, "AlvoGrib");
  QApplication::setApplicationName(QStringLiteral("AlvoGrib"));
  QApplication::setQuitOnLastWindowClosed(false);
  return platform::run_guarded("AlvoGrib", [&] {
    grib::ui::FenetreGrib fenetre(std::filesystem::current_path(), [] {
      platform::post_message(contrats::kTitreAlvo, contrats::vers_alvo::kRedessinerGrib);
    });
    // A caught error shows on the window's state line.
    app.set_reporter([&fenetre](const std::string& m) { fenetre.etat->setText(QString::fromStdString(m)); });
    const auto sans_rapport = qScopeGuard([&app] { app.set_reporter({}); });
    // SIGTERM, SIGINT and alvo_exe gone end the viewer as WM_CLOSE does.
    const auto fermer = [&fenetre] {
      fenetre.terminer();
      QCoreApplication::quit();
    };
    platform::ShutdownSignals arret(fermer);
    // Started by alvo_exe, it follows it from the start; run alone, once seen.
    platform::BusWatch veille(contrats::kTitreAlvo, fermer, platform::started_by() == contrats::kTitreAlvo);
    // The window is not attached to the bus: WM_CLOSE is handled here, and
    // its close button ends the program as well (never left running hidden).
    auto gestion = [&fenetre](const platform::BusMessage& m) -> std::int64_t {
      switch (m.msg) {
        case platform::WM_CLOSE:
          fenetre.terminer();
          QCoreApplication::quit();
          return 1;
        case platform::kBusShow:
        case platform::kBusRestore:
          fenetre.showNormal();
          return 1;
        case platform::kBusHide:
          fenetre.hide();
          return 1;
        case platform::kBusMinimise:
          fenetre.showMinimized();
          return 1;
        default:
          return 0;
      }
    };
    return platform::run_on_bus("AlvoGrib", contrats::kTitreGrib, nullptr, gestion, [&] {
      fenetre.show();
      if (fichier && !fenetre.ouvrir(*fichier, echeance))
        std::cerr << "AlvoGrib: " << fenetre.erreur().toStdString() << '\n';
    });
  });
}
