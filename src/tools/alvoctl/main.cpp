// alvoctl: the suite's engines for scripts, support and tests.
#include <cstdio>
#include <string>
#include <string_view>

#include "commands.hpp"
#include "platform/qt/application_gardee.hpp"

namespace {

struct Command {
  std::string_view name;
  int (*run)(const corvel::alvoctl::Args&);
  std::string_view usage;
};

constexpr Command kCommands[] = {
    {"titres", corvel::alvoctl::cmd_titres, "titres"},
    {"post", corvel::alvoctl::cmd_post, "post TITLE MSG [WPARAM [LPARAM]]"},
    {"send", corvel::alvoctl::cmd_send, "send TITLE MSG [WPARAM [LPARAM]]"},
    {"ecoute", corvel::alvoctl::cmd_ecoute, "ecoute TITLE"},
    {"registre", corvel::alvoctl::cmd_registre, "registre [--entier] KEY SECTION NAME [VALUE]"},
    {"table", corvel::alvoctl::cmd_table, "table FILE"},
    {"importer", corvel::alvoctl::cmd_importer, "importer TABLE CSV"},
    {"geo", corvel::alvoctl::cmd_geo, "geo [--defs FILE] SOURCE DEST A B [--zone N] [--zone-out N] [--format 0|1|2|3]"},
    {"ais", corvel::alvoctl::cmd_ais, "ais [PAYLOAD ...]  (without payloads: AIVDM/AIVDO sentences on standard input)"},
    {"ais-flotte", corvel::alvoctl::cmd_ais_flotte,
     "ais-flotte [--centre LAT LON] [--navires N] [--periode S] [--cycles N] [--statiques N] [--sortie FILE] [--sans-attente]"},
    {"nmea", corvel::alvoctl::cmd_nmea, "nmea FILE"},
    {"wp", corvel::alvoctl::cmd_wp, "wp NOM LAT LON"},
    {"gpx", corvel::alvoctl::cmd_gpx, "gpx exporter FICHIER [ROUTE...] | gpx importer FICHIER"},
    {"maree", corvel::alvoctl::cmd_maree, "maree PORT AAAA-MM-JJ [--complet] [--image F.png]"},
    {"grib", corvel::alvoctl::cmd_grib, "grib FICHIER [--echeance H]  (writes gribdata.db in the current directory)"},
    {"polaire", corvel::alvoctl::cmd_polaire, "polaire charger NAVIRE [--reference] | polaire maj RELEVES DEBUT FIN | polaire cible VENT DIRECTION CAP"},
    {"enc", corvel::alvoctl::cmd_enc, "enc cellules DIR | rendu DIR LAT LON ECHELLE LARGEUR HAUTEUR F.png | objets DIR LAT LON"},
};

int usage() {
  std::fputs("usage: alvoctl COMMAND [ARGS]\n", stderr);
  for (const auto& c : kCommands) std::fprintf(stderr, "  alvoctl %.*s\n", int(c.usage.size()), c.usage.data());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string_view name = argv[1];
  for (const auto& c : kCommands) {
    if (c.name != name) continue;
    corvel::alvoctl::Args args(argv + 2, argv + argc);
    // A failure of the command: its reason after "alvoctl COMMAND", status 1.
    return corvel::platform::run_guarded("alvoctl " + std::string(name), [&] { return c.run(args); });
  }
  std::fprintf(stderr, "alvoctl: unknown command '%s'\n", argv[1]);
  return usage();
}
