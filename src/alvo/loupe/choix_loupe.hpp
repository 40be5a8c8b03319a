#pragma once
// Which picture the magnifier shows around its centre: among the records of
// its catalogue whose "Visible" is exactly 1 and that contain the centre.
#include <filesystem>
#include <string>
#include <vector>

#include "alvo/charts/catalogue.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::loupe {

enum class ModeLoupe { Details, Courants, Satellites, Routiere };

// The most detailed (smallest span; ties: the later record). "Détails" and
// "Routiere" take charts ("Codage" >= 0), "Photos satellites" pictures
// ("Codage" < 0), "Courants" any page of the stream table. -1: none.
int choisir_detail(const std::vector<charts::FicheCarte>& fiches, const shared::t_position& centre, ModeLoupe mode);

// The zoom bar's +1: the chart with the smallest span larger than `ecart`
// + 0.001 (ties: the earlier record), so that each step goes one chart
// less detailed than the one shown. -1: none.
int choisir_moins_detaille(const std::vector<charts::FicheCarte>& fiches, const shared::t_position& centre,
                           double ecart);

// The tide reference port of the stream atlas's smallest page containing
// the centre; empty when the atlas is missing or covers nothing there.
std::string port_du_centre(const std::filesystem::path& atlas, const shared::t_position& centre);

// The magnifier's detail catalogue: "navionics.db" when present, else "cartes.db".
std::filesystem::path catalogue_details(const std::filesystem::path& dossier_donnees);

struct Cadre {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const Cadre&) const = default;
};
// Docked at the right of the main window: left = screen width - 361, top
// 310, width 303, height = main window height - 310 but never below the
// floating minimum.
Cadre cadre_amarre(int largeur_ecran, int hauteur_principale);
// A floating window's size kept within 250-600 x 250-1000.
Cadre borner_flottant(Cadre c);

}  // namespace corvel::alvo::loupe
