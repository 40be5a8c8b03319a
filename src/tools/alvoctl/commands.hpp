#pragma once
// Subcommands of alvoctl. Each takes the arguments after its own name and
// returns the exit status; errors go to standard error.
#include <string>
#include <vector>

namespace corvel::alvoctl {

using Args = std::vector<std::string>;

int cmd_titres(const Args& args);
int cmd_post(const Args& args);
int cmd_send(const Args& args);
int cmd_ecoute(const Args& args);
int cmd_registre(const Args& args);
int cmd_table(const Args& args);
int cmd_importer(const Args& args);
int cmd_geo(const Args& args);
int cmd_ais(const Args& args);
int cmd_ais_flotte(const Args& args);
int cmd_nmea(const Args& args);
int cmd_wp(const Args& args);
int cmd_gpx(const Args& args);
int cmd_maree(const Args& args);
int cmd_enc(const Args& args);
int cmd_polaire(const Args& args);
int cmd_grib(const Args& args);

// Sets the off-screen platform when there is no display (pictures drawn without one).
void dessiner_sans_ecran();

}  // namespace corvel::alvoctl
