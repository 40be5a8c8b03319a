#include "alvo/parametres/masques.hpp"

#include <algorithm>

namespace corvel::alvo::parametres {

namespace {
bool chiffre(char c) { return c >= '0' && c <= '9'; }
}  // namespace

FormeMasque forme(Masque m) {
  switch (m) {
    case Masque::Distance:
      return {2, 2};
    case Masque::Vitesse:
      return {2, 1};
    case Masque::Sondeur:
      break;
  }
  return {3, 0};
}

int chiffres(Masque m) {
  const auto f = forme(m);
  return f.entiers + f.decimales;
}

bool texte_valide(std::string_view t, Masque m) {
  return !t.empty() && static_cast<int>(t.size()) <= chiffres(m) && std::all_of(t.begin(), t.end(), chiffre);
}

std::string texte_affiche(std::string_view stocke, Masque m) {
  if (!texte_valide(stocke, m)) return {};
  std::string c(static_cast<std::size_t>(chiffres(m)) - stocke.size(), '0');
  c += stocke;
  const auto f = forme(m);
  if (f.decimales == 0) return c;
  return c.substr(0, static_cast<std::size_t>(f.entiers)) + "." + c.substr(static_cast<std::size_t>(f.entiers));
}

std::string texte_stocke(std::string_view affiche, Masque m) {
  std::string c;
  for (char x : affiche)
    if (x != '.') c += x;
  if (std::all_of(c.begin(), c.end(), [](char x) { return x == ' ' || x == '_'; })) return {};
  // Blanks are kept (the text is then not valid); the mask's length is kept.
  std::replace(c.begin(), c.end(), '_', ' ');
  if (static_cast<int>(c.size()) < chiffres(m)) c.append(static_cast<std::size_t>(chiffres(m)) - c.size(), ' ');
  return c;
}

Masque masque(Seuil s) {
  switch (s) {
    case MiniDistanceWp:
    case MaxiDistanceWp:
      return Masque::Distance;
    case MiniSondeur:
    case MaxiSondeur:
      return Masque::Sondeur;
    default:
      return Masque::Vitesse;
  }
}

int alarme(Seuil s) { return 3 + static_cast<int>(s); }

ownship::Seuil arme(const ownship::Seuil& s, Masque m) { return {s.actif && texte_valide(s.texte, m), s.texte}; }

ownship::SeuilsAlarmes seuils_armes(const ownship::SeuilsAlarmes& s) {
  return {arme(s.mini_vitfond, Masque::Vitesse), arme(s.maxi_vitfond, Masque::Vitesse),
          arme(s.mini_vent, Masque::Vitesse),    arme(s.maxi_vent, Masque::Vitesse),
          arme(s.mini_sondeur, Masque::Sondeur), arme(s.maxi_sondeur, Masque::Sondeur)};
}

}  // namespace corvel::alvo::parametres
