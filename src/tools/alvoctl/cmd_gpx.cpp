// alvoctl gpx exporter FICHIER [ROUTE...] | gpx importer FICHIER: GPX 1.1
// exchange with the installation of the current directory. The export holds
// every mark but the AIS and radar targets' (layer 8) and the stored routes
// named; the import brings waypoints and routes in under the rules of the
// main program's import and prints its report.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "alvo/gpx/export_gpx.hpp"
#include "alvo/gpx/import_gpx.hpp"
#include "alvo/navdata/marques.hpp"
#include "commands.hpp"
#include "platform/table.hpp"

namespace corvel::alvoctl {

namespace {

constexpr const char* kUsage =
    "usage: alvoctl gpx exporter FICHIER [ROUTE...]\n"
    "       alvoctl gpx importer FICHIER\n"
    "  exporter: the marks of bd/mark.db (current directory) but layer 8, and the\n"
    "            stored routes named, to the GPX 1.1 file FICHIER\n"
    "  importer: waypoints and routes of FICHIER into bd/mark.db and bd/routes.db;\n"
    "            exit 0 when everything was imported, 3 when some of it was left\n"
    "            out (listed), 1 when the file was refused (nothing changed)\n";

constexpr int kImportIncomplet = 3;

int exporter(alvo::navdata::Marques& marques, const Args& args) {
  // Reading through the store would create an empty table where there is none.
  if (!std::filesystem::exists(marques.fichier())) {
    std::fprintf(stderr, "alvoctl gpx: pas de table des marques : %s\n", marques.fichier().c_str());
    return 1;
  }
  const std::vector<std::string> routes(args.begin() + 2, args.end());
  const auto d = alvo::gpx::document_export(marques, alvo::gpx::hors_cibles, routes);
  alvo::gpx::ecrire_fichier_gpx(args[1], d);
  std::printf("%s : %zu marque(s), %zu route(s)\n", args[1].c_str(), d.points.size(), d.routes.size());
  return 0;
}

int importer(alvo::navdata::Marques& marques, const Args& args) {
  const auto rapport = alvo::gpx::importer_fichier_gpx(args[1], marques);
  std::fputs(rapport.texte().c_str(), stdout);
  return rapport.complet() ? 0 : kImportIncomplet;
}

}  // namespace

int cmd_gpx(const Args& args) {
  const bool exporter_ = args.size() >= 2 && args[0] == "exporter";
  const bool importer_ = args.size() == 2 && args[0] == "importer";
  if (!exporter_ && !importer_) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  alvo::navdata::Marques marques(std::filesystem::current_path());
  try {
    return exporter_ ? exporter(marques, args) : importer(marques, args);
  } catch (const alvo::gpx::ErreurGpx& e) {
    std::fprintf(stderr, "alvoctl gpx: %s\n", e.what());
    return 1;
  } catch (const platform::TableError& e) {
    std::fprintf(stderr, "alvoctl gpx: %s\n", e.what());
    return 1;
  }
}

}  // namespace corvel::alvoctl
