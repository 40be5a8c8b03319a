// alvoctl ais: AIS payloads (arguments) or AIVDM/AIVDO sentences (standard
// input) decoded as the main program stores them, one JSON object a message.
#include <cstdio>
#include <iostream>
#include <string>
#include <variant>

#include "alvo/intake/ais_cibles.hpp"
#include "alvo/intake/ais_fragments.hpp"
#include "alvo/intake/ais_message.hpp"
#include "alvo/intake/json.hpp"
#include "alvo/intake/phrase.hpp"
#include "commands.hpp"

namespace corvel::alvoctl {

namespace {

namespace in = alvo::intake;

std::string valeur_json(const platform::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return in::json::nombre(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return in::json::texte(*s);
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  return "null";
}

// Prints the message; false for a malformed payload (reported on stderr).
bool afficher(std::string_view charge, int annee) {
  const auto d = in::decoder_charge(charge);
  if (!d.message) {
    if (d.erreur == in::ErreurAis::TypeIgnore) return true;
    std::fprintf(stderr, "alvoctl ais: %.*s : %s\n", int(charge.size()), charge.data(),
                 in::texte_erreur(d.erreur).c_str());
    return false;
  }
  const auto& m = *d.message;
  std::string out = "{\"type\":" + std::to_string(m.type) + ",\"user_id\":" + in::json::texte(in::cle_navire(m.mmsi));
  for (const auto& [champ, valeur] : in::champs_position(m))
    if (champ != "user_id") out += "," + in::json::texte(champ) + ":" + valeur_json(valeur);
  for (const auto& [champ, valeur] : in::champs_statiques(m, annee))
    out += "," + in::json::texte(champ) + ":" + valeur_json(valeur);
  out += "}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return true;
}

}  // namespace

int cmd_ais(const Args& args) {
  const int annee = shared::DateTime::now().to_civil().year;
  bool ok = true;
  if (!args.empty()) {
    for (const auto& a : args) ok = afficher(a, annee) && ok;
    return ok ? 0 : 1;
  }
  in::AssembleurAis assembleur;
  std::string ligne;
  long numero = 0;
  while (std::getline(std::cin, ligne)) {
    ++numero;
    if (!ligne.empty() && ligne.back() == '\r') ligne.pop_back();
    const auto debut = ligne.find('!');
    if (debut == std::string::npos || ligne.front() == '#') continue;  // comments and other sentences
    std::string_view phrase = std::string_view(ligne).substr(debut);
    if (phrase.size() < 6 || (phrase.substr(3, 3) != "VDM" && phrase.substr(3, 3) != "VDO")) continue;
    // Trailing fields after the checksum (receiver tags) are not part of it.
    const auto etoile = phrase.find('*');
    if (etoile != std::string_view::npos) phrase = phrase.substr(0, etoile + 3);
    if (!in::controle_valide(phrase)) {
      std::fprintf(stderr, "alvoctl ais: ligne %ld : somme de contrôle fausse\n", numero);
      ok = false;
      continue;
    }
    const auto p = in::lire_phrase_ais(phrase);
    if (!p) {
      std::fprintf(stderr, "alvoctl ais: ligne %ld : phrase AIS mal formée\n", numero);
      ok = false;
      continue;
    }
    const auto r = assembleur.ajouter(*p);
    if (r.etat == in::AssembleurAis::Etat::Rejete) {
      std::fprintf(stderr, "alvoctl ais: ligne %ld : fragment hors séquence\n", numero);
      ok = false;
    }
    if (r.etat == in::AssembleurAis::Etat::Complet) ok = afficher(r.charge, annee) && ok;
  }
  std::fflush(stdout);
  return ok ? 0 : 1;
}

}  // namespace corvel::alvoctl
