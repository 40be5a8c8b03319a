#pragma once
// The four rules that choose a chart for a position when the user zooms.
// Each scans the whole catalogue in record order and considers only the
// charts that contain the position; satellite pictures only when they are
// to be shown in navigation.
#include <string>
#include <vector>

#include "alvo/charts/catalogue.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::charts {

struct t_carte;

struct ChoixCarte {
  std::string nom;          // empty when no chart qualifies
  bool different = false;   // the chosen chart's picture file is not the current one
  bool trouve() const { return !nom.empty(); }
};

// Smallest span; ties go to the later record.
ChoixCarte carte_zoom_maxi(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                           const shared::t_position& p, bool voir_satellites);
// Largest span except the world maps; ties go to the later record.
ChoixCarte carte_dezoom_maxi(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                             const shared::t_position& p, bool voir_satellites);
// Largest span below the current one; ties go to the earlier record.
ChoixCarte carte_zoom(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                      const shared::t_position& p, bool voir_satellites);
// Smallest span above the current one except the world maps; ties go to the
// earlier record.
ChoixCarte carte_dezoom(const std::vector<FicheCarte>& fiches, const t_carte& courante,
                        const shared::t_position& p, bool voir_satellites);

}  // namespace corvel::alvo::charts
