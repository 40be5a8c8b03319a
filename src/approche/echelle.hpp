#pragma once
// The scale of the view: the bar's position (1 to 400) gives S = position / 10
// nautical miles from the top to the bottom edge; "Rayon :" shows S / 2.
#include <string>

namespace corvel::approche {

inline constexpr int kPositionMini = 1;
inline constexpr int kPositionMaxi = 400;

// The bar kept within its range: a waypoint on the boat would give 0 (S = 0
// and a view without extent) and one farther than 19 nm more than 400.
int borner_position(int position);

// The automatic scale from the distance d (nautical miles) to the waypoint:
// k + round(d / 0.05), k = 0, 3, 10 or 20 past 0.05, 0.5 and 1 nm; bounded.
int position_automatique(double distance_wp);

// The fixed scales of the radio buttons 1, 5, 10 and 20 nm.
int position_bouton(int milles);

double echelle(int position);                 // S, nautical miles
std::string texte_rayon(int position);        // "0,45 nm"
double pas_anneaux(double s);                 // 1 nm, 5 nm when S >= 10
inline constexpr int kNombreAnneaux = 8;

}  // namespace corvel::approche
