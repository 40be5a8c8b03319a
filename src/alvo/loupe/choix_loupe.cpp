/*
 * Picks charts for the magnifier. Catalogue entries are kept only when visible and when their
 * frame holds the centre; the smallest span gives the most detailed chart, the next larger span
 * the zoom-out. Also finds the stream-atlas port at a point, chooses the detail catalogue file,
 * and computes window frames.
 */
#include "alvo/loupe/choix_loupe.hpp"

#include <algorithm>

#include "alvo/charts/carte.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"

namespace corvel::alvo::loupe {

namespace fs = std::filesystem;
using charts::FicheCarte;

namespace {

bool candidate(const FicheCarte& f, const shared::t_position& c) {
  return f.visible == 1 && charts::contient(f.haut_lat, f.haut_long, f.bas_lat, f.bas_long, c);
}

bool du_mode(const FicheCarte& f, ModeLoupe mode) {
  switch (mode) {
    // Satellites mode takes only negative codage, stream mode takes any, and other modes only
    // codage >= 0.
    case ModeLoupe::Satellites: return f.codage < 0;
    case ModeLoupe::Courants: return true;
    default: return f.codage >= 0;
  }
}

}  // namespace

int choisir_detail(const std::vector<FicheCarte>& fiches, const shared::t_position& centre, ModeLoupe mode) {
  int choix = -1;
  for (int i = 0; i < static_cast<int>(fiches.size()); ++i) {
    const auto& f = fiches[i];
    if (!candidate(f, centre) || !du_mode(f, mode)) continue;
    // With <=, a later entry of equal span wins the tie.
    if (choix < 0 || f.ecart() <= fiches[choix].ecart()) choix = i;
  }
  return choix;
}

int choisir_moins_detaille(const std::vector<FicheCarte>& fiches, const shared::t_position& centre, double ecart) {
  int choix = -1;
  for (int i = 0; i < static_cast<int>(fiches.size()); ++i) {
    const auto& f = fiches[i];
    // A chart must be wider than the current span by more than 0.001. For example, with ecart 0.5,
    // a chart of 0.5005 is skipped. Entries with negative codage are never taken here.
    if (!candidate(f, centre) || f.codage < 0 || f.ecart() <= ecart + 0.001) continue;
    // With a strict <, the first in catalogue order wins among equally wide charts.
    if (choix < 0 || f.ecart() < fiches[choix].ecart()) choix = i;
  }
  return choix;
}

std::string port_du_centre(const fs::path& atlas, const shared::t_position& centre) {
  std::error_code ec;
  // A missing atlas or a table error gives an empty port name.
  if (!fs::exists(atlas, ec)) return {};
  try {
    auto t = platform::Table::open(atlas);
    std::string port;
    double plus_petit = 0;
    for (t.first(); !t.eof(); t.next()) {
      const double hl = t.as_float("Haut lat"), hg = t.as_float("Haut long"), bl = t.as_float("Bas lat"),
                   bg = t.as_float("Bas long");
      if (!charts::contient(hl, hg, bl, bg, centre)) continue;
      // The span is measured on longitude only; the first row that holds the centre starts the
      // minimum.
      const double ecart = std::abs(hg - bg);
      if (port.empty() || ecart < plus_petit) {
        port = t.as_string("Reference");
        plus_petit = ecart;
      }
    }
    return port;
  } catch (const platform::TableError&) {
    return {};
  }
}

fs::path catalogue_details(const fs::path& dossier) {
  // navionics.db is used when it exists; otherwise cartes.db is returned, even if it is absent
  // too.
  const auto navionics = platform::resolve_path(dossier, "bd/navionics.db");
  std::error_code ec;
  return fs::exists(navionics, ec) ? navionics : platform::resolve_path(dossier, "bd/cartes.db");
}

Cadre cadre_amarre(int largeur_ecran, int hauteur_principale) {
  // The docked frame sits 361 pixels from the right edge and 310 down, 303 wide, with the main
  // height minus 310 but at least 250. Example: 1920 wide and 800 high give x 1559 and height 490.
  return {largeur_ecran - 361, 310, 303, std::max(hauteur_principale - 310, 250)};
}

Cadre borner_flottant(Cadre c) {
  // Only the size is bounded, to 250–600 wide and 250–1000 high; the position is left as given.
  c.width = std::clamp(c.width, 250, 600);
  c.height = std::clamp(c.height, 250, 1000);
  return c;
}

}  // namespace corvel::alvo::loupe
