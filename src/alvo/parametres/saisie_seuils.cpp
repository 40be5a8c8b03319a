#include "alvo/parametres/saisie_seuils.hpp"

#include <algorithm>
#include <cmath>

#include "alvo/parametres/valeurs.hpp"

namespace corvel::alvo::parametres {

namespace {

bool chiffre(char c) { return c >= '0' && c <= '9'; }

std::string_view sans_blancs(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

std::string cite(std::string_view t) { return "« " + std::string(t) + " »"; }

double puissance10(int n) { return std::pow(10.0, n); }

// Digits of a whole count of the mask's smallest step, zeros leading.
std::string chiffres_de(long long pas, Masque m) {
  std::string c = std::to_string(pas);
  const auto n = static_cast<std::size_t>(chiffres(m));
  if (c.size() < n) c.insert(0, n - c.size(), '0');
  return c;
}

std::string motif_valeur(std::string_view t, Masque m) {
  const auto f = forme(m);
  const auto v = lire_saisie(t);
  if (!v) return cite(t) + " n'est pas un nombre";
  if (*v < 0.0) return cite(t) + " : une valeur négative n'est pas admise";
  if (*v > maximum(m) + 1e-9)
    return cite(t) + " dépasse le maximum (" + texte_affiche(std::string(static_cast<std::size_t>(chiffres(m)), '9'), m) +
           " " + unite(m) + ")";
  if (f.decimales == 0) return cite(t) + " : un nombre entier de " + unite(m) + " est attendu";
  return cite(t) + " a trop de décimales (" + std::to_string(f.decimales) + " au plus)";
}

}  // namespace

std::string nom_alarme(Seuil s) {
  switch (s) {
    case MiniDistanceWp: return "Proximité des WP";
    case MiniVitesseFond: return "Vitesse fond minimum";
    case MiniVentApparent: return "Force vent apparent minimum";
    case MiniSondeur: return "Sondeur minimum";
    case MaxiDistanceWp: return "Eloignement WP";
    case MaxiVitesseFond: return "Vitesse fond MAXIMUM";
    case MaxiVentApparent: return "Force vent apparent MAXIMUM";
    case MaxiSondeur: return "Sondeur MAXIMUM";
    case NombreSeuils: break;
  }
  return {};
}

std::string unite(Masque m) {
  switch (m) {
    case Masque::Distance: return "NM";
    case Masque::Vitesse: return "nœuds";
    case Masque::Sondeur: break;
  }
  return "m";
}

double maximum(Masque m) {
  const auto f = forme(m);
  return puissance10(f.entiers) - puissance10(-f.decimales);
}

LectureSeuil lire_seuil(std::string_view saisi, Masque m) {
  const auto t = sans_blancs(saisi);
  if (t.empty()) return {std::nullopt, "aucune valeur saisie"};
  // The masked edit's way: every digit typed, no point.
  if (static_cast<int>(t.size()) == chiffres(m) && std::all_of(t.begin(), t.end(), chiffre))
    return {std::string(t), {}};
  const auto v = lire_saisie(t);
  const auto f = forme(m);
  if (v && *v >= 0.0 && *v <= maximum(m) + 1e-9) {
    const double pas = *v * puissance10(f.decimales);
    const long long entier = std::llround(pas);
    if (std::fabs(pas - static_cast<double>(entier)) < 1e-6) return {chiffres_de(entier, m), {}};
  }
  return {std::nullopt, motif_valeur(t, m)};
}

std::string valeur_lisible(std::string_view stocke, Masque m) {
  auto a = texte_affiche(stocke, m);
  if (a.empty()) return a;
  const std::size_t point = std::min(a.find('.'), a.size());
  std::size_t zeros = 0;
  while (zeros + 1 < point && a[zeros] == '0') ++zeros;
  return a.substr(zeros);
}

EtatSeuil saisir(Seuil s, bool coche, std::string_view saisi, std::string_view stocke_avant) {
  const auto m = masque(s);
  const auto l = lire_seuil(saisi, m);
  if (l.stocke) return {{coche, *l.stocke}, texte_affiche(*l.stocke, m), {}};
  EtatSeuil e{{false, std::string(stocke_avant)}, std::string(saisi), {}};
  if (coche)
    e.refus = "Alarme « " + nom_alarme(s) + " » désactivée (case décochée) : " + l.motif + ".";
  else if (!sans_blancs(saisi).empty())
    e.refus = "Alarme « " + nom_alarme(s) + " » non armée : " + l.motif + ".";
  return e;
}

EtatSeuil relire(Seuil s, const ownship::Seuil& enregistre) {
  const auto m = masque(s);
  if (texte_valide(enregistre.texte, m)) return {enregistre, texte_affiche(enregistre.texte, m), {}};
  EtatSeuil e{{false, enregistre.texte}, enregistre.texte, {}};
  const std::string motif = enregistre.texte.empty()
                                ? std::string("aucune valeur enregistrée")
                                : "la valeur enregistrée " + cite(enregistre.texte) + " n'est pas valable";
  if (enregistre.actif)
    e.refus = "Alarme « " + nom_alarme(s) + " » désactivée (case décochée) : " + motif + ".";
  else if (!enregistre.texte.empty())
    e.refus = "Alarme « " + nom_alarme(s) + " » non armée : " + motif + ".";
  return e;
}

std::string resume(const SeuilsFenetre& f) {
  std::string liste;
  for (int i = 0; i < NombreSeuils; ++i) {
    const auto s = static_cast<Seuil>(i);
    const auto& v = f.seuils[static_cast<std::size_t>(i)];
    if (!v.actif || !texte_valide(v.texte, masque(s))) continue;
    liste += "\n  " + nom_alarme(s) + " " + valeur_lisible(v.texte, masque(s)) + " " + unite(masque(s));
  }
  if (liste.empty()) return "Aucune alarme de seuil n'est armée.";
  return "Alarmes armées :" + liste + (f.alarme ? "" : "\nAlarme sonore coupée.");
}

}  // namespace corvel::alvo::parametres
