/*
 * Reads, checks and bounds the general page's values, and turns them back into texts. lire_saisie
 * and lire_entier parse typed numbers. valider reads every field in a fixed order and stops at the
 * first that is not a whole number, so nothing is half applied. It then checks the local-time
 * offset and clamps the values to the screen with borner. consequences compares two sets of
 * values, and texte_declinaison formats the magnetic variation for display.
 */
#include "alvo/parametres/valeurs.hpp"

#include "shared/contrats/nombre.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdio>

namespace corvel::alvo::parametres {

namespace {

// Only spaces and tabs are stripped; a newline or other whitespace stays and makes the text
// unreadable.
std::string_view sans_blancs(std::string_view t) {
  while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
  while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
  return t;
}

bool chiffre(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<double> lire_saisie(std::string_view texte) {
  const auto t = sans_blancs(texte);
  // Any e or E anywhere refuses the text before it reaches lire_nombre, so "1e3" gives nothing.
  if (t.find_first_of("eE") != std::string_view::npos) return std::nullopt;
  return contrats::lire_nombre(t);
}

std::optional<int> lire_entier(std::string_view texte) {
  auto t = sans_blancs(texte);
  bool negatif = false;
  if (!t.empty() && (t.front() == '+' || t.front() == '-')) {
    negatif = t.front() == '-';
    t.remove_prefix(1);
  }
  // A decimal part is allowed when it is zeros only: "3,00" is 3.
  std::string_view entiers = t, decimales;
  if (const auto sep = t.find_first_of(",."); sep != std::string_view::npos) {
    entiers = t.substr(0, sep);
    decimales = t.substr(sep + 1);
    if (!std::all_of(decimales.begin(), decimales.end(), [](char c) { return c == '0'; })) return std::nullopt;
  }
  // A lone sign or separator ("-", ",") is refused here.
  if (entiers.empty() && decimales.empty()) return std::nullopt;
  // Digits only after the single sign: "--3" and "3 4" are refused.
  if (!std::all_of(entiers.begin(), entiers.end(), chiffre)) return std::nullopt;
  long long v = 0;
  if (!entiers.empty()) {
    const auto [fin, erreur] = std::from_chars(entiers.data(), entiers.data() + entiers.size(), v);
    // A digit string too long for long long fails here rather than wrapping.
    if (erreur != std::errc{} || fin != entiers.data() + entiers.size()) return std::nullopt;
  }
  if (negatif) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
  return static_cast<int>(v);
}

ValeursGenerales borner(ValeursGenerales v, Ecran e) {
  // A negative screen size counts as 0, so both margins are clamped to 0.
  const int largeur = std::max(e.largeur, 0), hauteur = std::max(e.hauteur, 0);
  v.marge_droit = std::clamp(v.marge_droit, 0, std::min(largeur, kMaxTroisChiffres));
  v.marge_bas = std::clamp(v.marge_bas, 0, std::min(hauteur, kMaxTroisChiffres));
  v.freq_journal = std::clamp(v.freq_journal, 1, kMaxTroisChiffres);
  v.controle_gps = std::clamp(v.controle_gps, 1, kMaxTroisChiffres);
  // Wider than half the view, no ship is ever inside the margin.
  v.limit_poursuite = std::clamp(v.limit_poursuite, 0, std::min(std::min(largeur, hauteur) / 2, kMaxTroisChiffres));
  v.longueur_trace = std::clamp(v.longueur_trace, 1, kMaxTrace);
  v.cercle_approche = std::clamp(v.cercle_approche, 0, kMaxCercle);
  return v;
}

Validation valider(const TextesGeneraux& t, Ecran e) {
  Validation r;
  ValeursGenerales v;
  struct Champ {
    const std::string& texte;
    const char* libelle;
    int* valeur;
  };
  // Each entry refers to a text of t and a member of the local v; the order is the order in which
  // a refusal is found.
  const Champ champs[] = {{t.marge_droit, "Marge droite:", &v.marge_droit},
                          {t.marge_bas, "Marge basse:", &v.marge_bas},
                          {t.freq_journal, "Tempo journal:", &v.freq_journal},
                          {t.controle_gps, "Contrôle GPS:", &v.controle_gps},
                          {t.limit_poursuite, "Limites poursuite:", &v.limit_poursuite},
                          {t.longueur_trace, "Longueur trace:", &v.longueur_trace},
                          {t.cercle_approche, "Cercle approche", &v.cercle_approche}};
  for (const auto& c : champs) {
    const auto n = lire_entier(c.texte);
    if (!n) {
      r.refus = ChampRefuse{c.libelle, c.texte};
      return r;
    }
    *c.valeur = *n;
  }
  const auto ut = lire_entier(t.ut_loc);
  // A readable offset outside −12 … +14 is refused like an unreadable one.
  if (!ut || *ut < -12 || *ut > kMaxDecalageUt) {
    r.refus = ChampRefuse{"Heure locale   UT", t.ut_loc};
    return r;
  }
  // Other readers take the offset as a whole number of hours.
  const auto tel_quel = sans_blancs(t.ut_loc);
  // " -3 " has no separator and is kept as "-3". "+2.0" becomes "+" + "2" = "+2", and "-3.0"
  // becomes "-3".
  v.ut_loc = tel_quel.find_first_of(",.") == std::string_view::npos
                 ? std::string(tel_quel)
                 : (tel_quel.front() == '+' ? "+" : "") + std::to_string(*ut);
  r.valeurs = borner(v, e);
  return r;
}

std::string texte(int valeur) { return std::to_string(valeur); }

TextesGeneraux textes(const ValeursGenerales& v) {
  return {texte(v.marge_droit),     texte(v.marge_bas),      texte(v.freq_journal),
          texte(v.controle_gps),    texte(v.limit_poursuite), texte(v.longueur_trace),
          texte(v.cercle_approche), v.ut_loc};
}

Consequences consequences(const ValeursGenerales& avant, const ValeursGenerales& apres) {
  Consequences c;
  c.vider_trace = avant.longueur_trace != apres.longueur_trace;
  c.redemarrage = avant.marge_droit != apres.marge_droit || avant.marge_bas != apres.marge_bas ||
                  lire_entier(avant.ut_loc) != lire_entier(apres.ut_loc);
  return c;
}

std::string message_refus(const ChampRefuse& r) {
  return "« " + r.texte + " » n'est pas une valeur entière valable pour « " + r.champ +
         " ». Aucune valeur de la page « Générales » n'a été modifiée.";
}

std::string texte_declinaison(double variation) {
  // A non-finite variation is shown as zero.
  if (!std::isfinite(variation)) variation = 0.0;
  // For 3.46: rounded to 3.5 and printed "003.5". Values are capped at 180.0.
  const double absolue = std::min(std::round(std::fabs(variation) * 10.0) / 10.0, 180.0);
  char tampon[16];
  // E only when positive and still nonzero after rounding, so 0.04 and -0.04 both read "000.0 W".
  std::snprintf(tampon, sizeof tampon, "%05.1f %c", absolue, variation > 0.0 && absolue > 0.0 ? 'E' : 'W');
  return tampon;
}

}  // namespace corvel::alvo::parametres
