// alvoctl nmea FILE: one read cycle over a "nmea.txt" with the rule tables of
// the current directory; prints the decoding result as JSON. The file is
// left in place.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "alvo/intake/decodeur.hpp"
#include "alvo/intake/json.hpp"
#include "alvo/intake/regles.hpp"
#include "alvo/intake/schemas.hpp"
#include "alvo/intake/tampon.hpp"
#include "commands.hpp"
#include "shared/contrats/nmea_txt.hpp"

namespace corvel::alvoctl {

int cmd_nmea(const Args& args) {
  namespace in = alvo::intake;
  if (args.size() != 1) {
    std::fputs("usage: alvoctl nmea FILE\n", stderr);
    return 2;
  }
  std::ifstream f(args[0], std::ios::binary);
  if (!f) {
    std::fprintf(stderr, "alvoctl nmea: lecture impossible de « %s »\n", args[0].c_str());
    return 1;
  }
  const std::string contenu((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const auto dossier = std::filesystem::current_path();
  if (!std::filesystem::exists(in::chemin_table(dossier, in::kFichierCentrale))) {
    std::fprintf(stderr, "alvoctl nmea: pas de table de règles « %s » ici\n", in::kFichierCentrale);
    return 1;
  }
  const auto regles = in::lire_regles(dossier);
  auto tampon = in::construire_tampon(corvel::contrats::decouper_lignes(contenu));
  in::t_result_analyse r;
  int ais = 0, radar = 0;
  in::CiblesTampon cibles;
  cibles.ais = [&](std::string_view, int) { ++ais; };
  cibles.radar = [&](std::string_view) { ++radar; };
  in::decoder(tampon, regles, r, cibles);

  using in::json::nombre;
  std::string out = "{\"codes\":[";
  for (int code = in::kPremierCode; code <= in::kDernierCodeSlot; ++code) {
    if (code > 1) out += ",";
    out += "{\"code\":" + std::to_string(code) + ",\"valeur\":" + nombre(r.valeurs[code]) +
           ",\"recu\":" + in::json::booleen(r.recus[code]) + "}";
  }
  out += "],\"latitude\":" + nombre(r.latitude) + ",\"longitude\":" + nombre(r.longitude) +
         ",\"vitesse\":" + nombre(r.vitesse) + ",\"route\":" + nombre(r.route) + ",\"cap\":" + nombre(r.cap) +
         ",\"vent_apparent_vitesse\":" + nombre(r.vent_apparent_vitesse) +
         ",\"vent_apparent_direction\":" + nombre(r.vent_apparent_direction) +
         ",\"heure_date\":" + in::json::texte(r.heure_date) + ",\"indicateurs\":[";
  for (std::size_t i = 0; i < r.indicateurs.size(); ++i) out += (i ? "," : "") + in::json::booleen(r.indicateurs[i]);
  out += "],\"declinaison\":" + in::json::texte(r.declinaison) + ",\"rejets\":" + std::to_string(r.rejets_cycle) +
         ",\"perdues\":" + std::to_string(tampon.lignes_perdues) + ",\"phrases_ais\":" + std::to_string(ais) +
         ",\"phrases_radar\":" + std::to_string(radar) + "}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace corvel::alvoctl
