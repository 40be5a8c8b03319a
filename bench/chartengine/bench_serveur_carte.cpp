// Request "4" (centre and draw US4MD81M at 1:80 000, 1024 x 768) from the
// mailbox values the client writes to the published frame the client reads:
// the server's logic, its registry file and its files, without the bus hop.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <filesystem>

#include "platform/bus_runtime.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "lancer_bancs.hpp"
#include "serveur_banc.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;
void BM_Requete4JusquALImage(benchmark::State& state) {
  corvel::bench::ServeurBanc banc;
  const auto image = banc.dossier() / (corvel::platform::encode_title(sc::kTitre) + std::string(sc::kSuffixeImage));
  for (auto _ : state) {
    banc.ecrire(sc::kCode, "4");
    banc.ecrire(sc::kType, "2");
    banc.ecrire(sc::kRetour, "0");
    banc.serveur().peindre();
    if (banc.lire(sc::kRetour) != "3") state.SkipWithError("no answer");
    benchmark::DoNotOptimize(QImage(QString::fromStdString(image.string())));
  }
}
BENCHMARK(BM_Requete4JusquALImage)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QGuiApplication>(argc, argv);
}
