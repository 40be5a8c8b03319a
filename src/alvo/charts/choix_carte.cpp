#include "alvo/charts/choix_carte.hpp"

#include "alvo/charts/carte.hpp"

namespace corvel::alvo::charts {

namespace {

bool candidate(const FicheCarte& f, const shared::t_position& p, bool voir_satellites) {
  if (f.codage < 0 && !voir_satellites) return false;
  return contient(f.haut_lat, f.haut_long, f.bas_lat, f.bas_long, p);
}

ChoixCarte resultat(const FicheCarte* choisie, const std::string& fichier_courant) {
  ChoixCarte c;
  if (choisie == nullptr) return c;
  c.nom = choisie->nom;
  c.different = choisie->fichier != fichier_courant;
  return c;
}

// A virtually zoomed chart forgets its file when zooming out, so that the
// chart it came from counts as a new one.
std::string fichier_pour_dezoom(const t_carte& courante) {
  return courante.niveau_zoom == 1 ? std::string() : courante.fichier;
}

}  // namespace

ChoixCarte carte_zoom_maxi(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                           const shared::t_position& p, bool voir_satellites) {
  const FicheCarte* choisie = nullptr;
  for (const auto& f : fiches) {
    if (!candidate(f, p, voir_satellites)) continue;
    if (choisie == nullptr || f.ecart() <= choisie->ecart()) choisie = &f;
  }
  return resultat(choisie, courante.fichier);
}

ChoixCarte carte_dezoom_maxi(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                             const shared::t_position& p, bool voir_satellites) {
  const FicheCarte* choisie = nullptr;
  for (const auto& f : fiches) {
    if (!candidate(f, p, voir_satellites) || est_carte_monde(f.nom)) continue;
    if (choisie == nullptr || f.ecart() >= choisie->ecart()) choisie = &f;
  }
  return resultat(choisie, fichier_pour_dezoom(courante));
}

ChoixCarte carte_zoom(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                      const shared::t_position& p, bool voir_satellites) {
  const double actuel = courante.ecart_long == 0.0 ? 99999999999999.0 : courante.ecart_long;
  const FicheCarte* choisie = nullptr;
  for (const auto& f : fiches) {
    if (!candidate(f, p, voir_satellites) || !(f.ecart() < actuel)) continue;
    if (choisie == nullptr || f.ecart() > choisie->ecart()) choisie = &f;
  }
  return resultat(choisie, courante.fichier);
}

ChoixCarte carte_dezoom(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                        const shared::t_position& p, bool voir_satellites) {
  const FicheCarte* choisie = nullptr;
  double meilleur = 1e18;
  for (const auto& f : fiches) {
    if (!candidate(f, p, voir_satellites) || est_carte_monde(f.nom)) continue;
    if (!(f.ecart() > courante.ecart_long)) continue;
    if (f.ecart() < meilleur) {
      meilleur = f.ecart();
      choisie = &f;
    }
  }
  return resultat(choisie, fichier_pour_dezoom(courante));
}

}  // namespace corvel::alvo::charts
