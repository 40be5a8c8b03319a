// updater: checks the update server for a newer version of the suite.
//   updater              the window "Mise à jour Alvo"
//   updater --verifier   the same check without a window: exit 0 up to date,
//                        10 update offered, 11 remote update impossible, 1 failure
#include <QApplication>
#include <QMessageBox>

#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/registry.hpp"
#include "shared/registre.hpp"
#include "updater/fenetre_mise_a_jour.hpp"
#include "updater/verifier.hpp"

namespace {

constexpr const char* kSansInstallation =
    "Installation Alvo introuvable : la valeur « ALVO DIR » du registre ne mène à aucun dossier ALVO";

}  // namespace

int main(int argc, char** argv) {
  using namespace corvel;
  const bool sans_fenetre = argc > 1 && std::strcmp(argv[1], "--verifier") == 0;
  if (argc > 1 && !sans_fenetre) {
    std::cerr << "usage: updater [--verifier]\n";
    return 2;
  }
  const platform::Registry registre;
  const auto installation = shared::dossier_installation(registre, shared::DepartRecherche::DossierParent);
  const auto reglages = installation
                            ? updater::lire_reglages(registre, *installation / updater::kFichierDefauts)
                            : updater::ReglagesFtp{};
  const auto ici = std::filesystem::current_path();
  if (sans_fenetre) {
    QCoreApplication app(argc, argv);
    if (!installation) {
      std::cerr << kSansInstallation << '\n';
      return updater::kCodeEchec;
    }
    return updater::verifier(reglages, *installation, ici, std::cout, std::cerr);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("updater"));
  if (!installation) {
    std::cerr << kSansInstallation << '\n';
    QMessageBox::warning(nullptr, QStringLiteral("Mise à jour Alvo"), QString::fromUtf8(kSansInstallation));
    return updater::kCodeEchec;
  }
  updater::FenetreMiseAJour fenetre(reglages, *installation, ici);
  fenetre.show();
  return app.exec();
}
