// updater: checks the update server for a newer version of the suite.
//   updater              the window "Mise à jour Alvo"
//   updater --verifier   the same check without a window: exit 0 up to date,
//                        10 update offered, 11 remote update impossible, 1 failure
#include <QApplication>
#include <QMessageBox>

#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "platform/qt/application_gardee.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "platform/registry.hpp"
#include "updater/fenetre_mise_a_jour.hpp"
#include "updater/installation.hpp"
#include "updater/verifier.hpp"

namespace {

constexpr std::string_view kTitre = "Mise à jour Alvo";
constexpr const char* kSansInstallation =
    "Installation Alvo introuvable : la valeur « ALVO DIR » du registre ne mène à aucune installation ALVO";

}  // namespace

int main(int argc, char** argv) {
  using namespace corvel;
  const bool sans_fenetre = argc > 1 && std::strcmp(argv[1], "--verifier") == 0;
  if (argc > 1 && !sans_fenetre) {
    std::cerr << "usage: updater [--verifier]\n";
    return 2;
  }
  const auto ici = std::filesystem::current_path();
  if (sans_fenetre) {
    QCoreApplication app(argc, argv);
    return platform::run_guarded("updater", [&]() -> int {
      const platform::Registry registre;
      const auto installation = updater::trouver_installation(registre);
      if (!installation) {
        std::cerr << kSansInstallation << '\n';
        return updater::kCodeEchec;
      }
      const auto reglages = updater::lire_reglages(registre, *installation / updater::kFichierDefauts);
      return updater::verifier(reglages, *installation, ici, std::cout, std::cerr);
    });
  }
  // The window's log shows the transfer only: a caught error goes to standard error.
  platform::ApplicationGardee app(argc, argv, "updater");
  QApplication::setApplicationName(QStringLiteral("updater"));
  return platform::run_guarded("updater", [&]() -> int {
    const platform::Registry registre;
    const auto installation = updater::trouver_installation(registre);
    if (!installation) {
      std::cerr << kSansInstallation << '\n';
      QMessageBox::warning(nullptr, QString::fromUtf8(kTitre.data(), static_cast<qsizetype>(kTitre.size())),
                           QString::fromUtf8(kSansInstallation));
      return updater::kCodeEchec;
    }
    const auto reglages = updater::lire_reglages(registre, *installation / updater::kFichierDefauts);
    updater::FenetreMiseAJour fenetre(reglages, *installation, ici);
    // On the bus under its caption, as the programs of the suite find each
    // other; a second updater still works, off the bus.
    platform::BusEndpoint endpoint;
    try {
      endpoint.register_title(kTitre);
    } catch (const std::exception& e) {
      std::cerr << "updater: " << e.what() << '\n';
    }
    endpoint.attach_window(&fenetre);
    fenetre.show();
    endpoint.set_ready(true);
    const int status = QApplication::exec();
    endpoint.set_ready(false);
    return status;
  });
}
