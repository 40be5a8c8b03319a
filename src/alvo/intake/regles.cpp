#include "alvo/intake/regles.hpp"

#include <charconv>
#include <stdexcept>

#include "alvo/intake/schemas.hpp"

namespace corvel::alvo::intake {

Regle regle_depuis(std::string_view message, long long code, long long position) {
  Regle r;
  r.code = code < 0 || code > 1000 ? 0 : static_cast<int>(code);
  r.position = position < 0 || position > 1000 ? 0 : static_cast<int>(position);
  const auto deux_points = message.find(':');
  const auto tete = message.substr(0, deux_points);
  r.identifiant = std::string(tete.substr(0, 3));
  if (deux_points == std::string_view::npos) return r;
  const auto condition = message.substr(deux_points + 1);
  const auto egal = condition.find('=');
  int n = 0;
  const auto numero = condition.substr(0, egal);
  auto [p, ec] = std::from_chars(numero.data(), numero.data() + numero.size(), n);
  if (egal == std::string_view::npos || ec != std::errc() || p != numero.data() + numero.size() || n < 1)
    throw std::invalid_argument("condition de règle invalide : " + std::string(message));
  r.champ_condition = n;
  r.valeur_condition = std::string(condition.substr(egal + 1));
  return r;
}

std::vector<Regle> lire_regles(const std::filesystem::path& dossier) {
  auto t = ouvrir_centrale(dossier);
  std::vector<Regle> regles;
  for (t.first(); !t.eof(); t.next())
    regles.push_back(regle_depuis(t.as_string("Message"), t.as_integer("IIndex"), t.as_integer("Position")));
  return regles;
}

std::vector<ColonneHistorique> lire_colonnes(const std::filesystem::path& dossier) {
  auto t = ouvrir_i_centrale(dossier);
  std::vector<ColonneHistorique> colonnes;
  for (t.first(); !t.eof(); t.next()) {
    const auto code = t.as_integer("Index");
    if (code < 1 || code > 44) continue;  // only the 44 slots can be copied
    colonnes.push_back({static_cast<int>(code), t.as_string("Champ")});
  }
  return colonnes;
}

}  // namespace corvel::alvo::intake
