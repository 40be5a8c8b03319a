// GPX exchange of 10,000 marks: the export from the marks table to a file,
// and the import of that file into an installation without marks (read,
// checked, written in one transaction).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "alvo/gpx/export_gpx.hpp"
#include "alvo/gpx/import_gpx.hpp"
#include "alvo/navdata/marques.hpp"
#include "platform/table.hpp"
#include "shared/conversion.hpp"

using namespace corvel;

namespace {

constexpr int kMarques = 10000;

std::filesystem::path nouveau_dossier() {
  std::string modele = (std::filesystem::temp_directory_path() / "corvel-bench-XXXXXX").string();
  if (!mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
  return modele;
}

void remplir(const alvo::navdata::Marques& marques) {
  auto t = marques.ouvrir();
  platform::TableTransaction tx(t);
  for (int i = 0; i < kMarques; ++i) {
    const double lat = 47.0 + i * 1.234567e-5, lon = -3.0 - i * 2.345678e-5;
    const auto textes = shared::position_vers_textes(lat, lon);
    t.append();
    t.set_string("Nom_court", "M" + std::to_string(i));
    t.set_float("Latitude", lat);
    t.set_float("Longitude", lon);
    t.set_float("Calques", 1 + i % 5);
    t.set_string("Slatitude", textes.latitude);
    t.set_string("Slongitude", textes.longitude);
    t.set_string("Fichier icon", "icon/rouge.bmp");
    t.set_string("Informations", "Marque de banc d'essai " + std::to_string(i));
    t.set_integer("Route_suivie", -1);
    t.set_float("Virtuel", 0);
    t.post();
  }
  tx.commit();
}

void BM_ExportGpx10000(benchmark::State& state) {
  const auto dossier = nouveau_dossier();
  alvo::navdata::Marques marques(dossier);
  remplir(marques);
  for (auto _ : state)
    alvo::gpx::ecrire_fichier_gpx(dossier / "export.gpx", alvo::gpx::document_export(marques, alvo::gpx::hors_cibles, {}));
  state.SetItemsProcessed(state.iterations() * kMarques);
  std::filesystem::remove_all(dossier);
}
BENCHMARK(BM_ExportGpx10000)->Unit(benchmark::kMillisecond);

void BM_ImportGpx10000(benchmark::State& state) {
  const auto source = nouveau_dossier();
  alvo::navdata::Marques depart(source);
  remplir(depart);
  const auto fichier = source / "export.gpx";
  alvo::gpx::ecrire_fichier_gpx(fichier, alvo::gpx::document_export(depart, alvo::gpx::hors_cibles, {}));
  for (auto _ : state) {
    state.PauseTiming();
    const auto dossier = nouveau_dossier();
    alvo::navdata::Marques marques(dossier);
    marques.ouvrir();  // the table of an installation exists already
    state.ResumeTiming();
    const auto r = alvo::gpx::importer_fichier_gpx(fichier, marques);
    if (r.marques != kMarques) state.SkipWithError("marks missing after the import");
    state.PauseTiming();
    std::filesystem::remove_all(dossier);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kMarques);
  std::filesystem::remove_all(source);
}
BENCHMARK(BM_ImportGpx10000)->Unit(benchmark::kMillisecond);

}  // namespace
