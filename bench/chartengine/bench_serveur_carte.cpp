// Request "4" (centre and draw US4MD81M at 1:80 000, 1024 x 768) from the
// mailbox values the client writes to the published frame the client reads:
// the server's logic, its registry file and its files, without the bus hop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "chartsrv/serveur.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "lancer_bancs.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;
namespace fs = std::filesystem;

void BM_Requete4JusquALImage(benchmark::State& state) {
  char modele[] = "/tmp/corvel-bench-XXXXXX";
  const fs::path dossier = ::mkdtemp(modele);
  {
    corvel::platform::Registry registre(dossier / "registry.db");
    registre.write_string(sc::kCle, "", sc::kCheminCartouche,
                          (fs::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    corvel::chartsrv::ServeurCarte serveur(registre, dossier, dossier,
                                           std::make_shared<const corvel::chartengine::TablesS57>());
    auto ecrire = [&](std::string_view n, const std::string& v) { registre.write_string(sc::kCle, sc::kSection, n, v); };
    ecrire(sc::kCx, "1024");
    ecrire(sc::kCy, "768");
    ecrire(sc::kZoom, "D");
    ecrire(sc::kCode, "2");
    ecrire(sc::kLatitude, "3894181");
    ecrire(sc::kLongitude, "-7642611");
    serveur.peindre();  // start: cells read, level D
    const auto image = dossier / (corvel::platform::encode_title(sc::kTitre) + std::string(sc::kSuffixeImage));
    for (auto _ : state) {
      ecrire(sc::kCode, "4");
      ecrire(sc::kType, "2");
      ecrire(sc::kRetour, "0");
      serveur.peindre();
      if (registre.read_string(sc::kCle, sc::kSection, sc::kRetour, "0") != "3") state.SkipWithError("no answer");
      benchmark::DoNotOptimize(QImage(QString::fromStdString(image.string())));
    }
  }
  fs::remove_all(dossier);
}
BENCHMARK(BM_Requete4JusquALImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QGuiApplication>(argc, argv);
}
