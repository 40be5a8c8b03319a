// A click at Annapolis Harbor Lighted Buoy 2 to the information dialog: the
// mailbox values of request "11", the chart server's search and "expand.txt"
// on US4MD81M, then answer 5 read and shown by `TInfoVectorielle`. The
// server's logic and the dialog in one process, without the bus hop.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>

#include "alvo/vectorielle_fenetres/ui/courant_vectoriel.hpp"
#include "alvo/vectorielle_fenetres/ui/info_vectorielle.hpp"
#include "alvo/vectorielle_fenetres/ui/maree_vectorielle.hpp"
#include "chartsrv/serveur.hpp"
#include "platform/registry.hpp"
#include "shared/contrats/serveur_carte.hpp"
#include "lancer_bancs.hpp"

namespace {

namespace sc = corvel::contrats::serveur_carte;
namespace vf = corvel::alvo::vectorielle_fenetres::ui;
namespace fs = std::filesystem;

void BM_ClicJusquAuDialogue(benchmark::State& state) {
  char modele[] = "/tmp/corvel-bench-XXXXXX";
  const fs::path dossier = ::mkdtemp(modele);
  {
    corvel::platform::Registry registre(dossier / "registry.db");
    registre.write_string(sc::kCle, "", sc::kCheminCartouche, (fs::path(CORVEL_SHARED_DATA) / "charts" / "s57").string());
    corvel::chartsrv::ServeurCarte serveur(registre, dossier, dossier,
                                           std::make_shared<const corvel::chartengine::TablesS57>());
    auto ecrire = [&](std::string_view n, const std::string& v) { registre.write_string(sc::kCle, sc::kSection, n, v); };
    ecrire(sc::kCx, "1024");
    ecrire(sc::kCy, "768");
    ecrire(sc::kZoom, "D");
    ecrire(sc::kCode, "2");
    ecrire(sc::kObjets, "7");
    ecrire(sc::kLatitude, "3894181");
    ecrire(sc::kLongitude, "-7642611");
    serveur.peindre();  // start: cells read, level D

    vf::LiensFenetres liens;
    liens.registre = &registre;
    liens.dossier = dossier;
    liens.navire = [] { return vf::t_position{38.95, -76.44}; };
    vf::TForm1 maree(liens);
    vf::Td_stream courant(liens);
    vf::TInfoVectorielle info(liens, maree, courant);
    for (auto _ : state) {
      ecrire(sc::kCode, "11");
      ecrire(sc::kType, "3");
      ecrire(sc::kRetour, "0");
      serveur.recevoir_fermeture();
      if (registre.read_string(sc::kCle, sc::kSection, sc::kRetour, "0") != "5") state.SkipWithError("no answer 5");
      info.reponse_information({38.9418108, -76.4261103});
      if (!info.isVisible() || info.ListBox1->count() == 0) state.SkipWithError("no dialog");
      info.hide();
    }
  }
  fs::remove_all(dossier);
}
BENCHMARK(BM_ClicJusquAuDialogue)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  return corvel::bench::lancer_bancs<QApplication>(argc, argv);
}
