// A click at Annapolis Harbor Lighted Buoy 2 to the information dialog: the
// mailbox values of request "11", the chart server's search and "expand.txt"
// on US4MD81M, then answer 5 read and shown by `TInfoVectorielle`. The
// server's logic and the dialog in one process, without the bus hop.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <filesystem>

#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "lancer_bancs.hpp"
#include "serveur_banc.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;
namespace vf = corvel::alvo::vectorielle_fenetres::ui;

void BM_ClicJusquAuDialogue(benchmark::State& state) {
  corvel::bench::ServeurBanc banc;
  vf::LiensFenetres liens;
  liens.registre = &banc.registre();
  liens.dossier = banc.dossier();
  liens.navire = [] { return vf::t_position{38.95, -76.44}; };
  vf::TForm1 maree(liens);
  vf::Td_stream courant(liens);
  vf::TInfoVectorielle info(liens, maree, courant);
  for (auto _ : state) {
    banc.ecrire(sc::kCode, "11");
    banc.ecrire(sc::kType, "3");
    banc.ecrire(sc::kRetour, "0");
    banc.serveur().recevoir_fermeture();
    if (banc.lire(sc::kRetour) != "5") state.SkipWithError("no answer 5");
    info.reponse_information({38.9418108, -76.4261103});
    if (!info.isVisible() || info.ListBox1->count() == 0) state.SkipWithError("no dialog");
    info.hide();
  }
}
BENCHMARK(BM_ClicJusquAuDialogue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QApplication>(argc, argv);
}
