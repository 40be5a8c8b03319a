#include "alvo/charts/catalogue.hpp"

#include <cmath>

#include "alvo/charts/schemas.hpp"
#include "platform/paths.hpp"
#include "platform/table.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::charts {

namespace {

bool egal_sans_casse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto bas = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (bas(a[i]) != bas(b[i])) return false;
  }
  return true;
}

// Float fields "used as integers": a null or non-finite value reads as 0,
// which makes the record invalid rather than the program misbehave.
int entier_de(double v) {
  if (!std::isfinite(v)) return 0;
  if (v > 1e9 || v < -1e9) return 0;
  return static_cast<int>(shared::round_half_even_int(v));
}

}  // namespace

double FicheCarte::ecart() const { return std::fabs(haut_long - bas_long); }

std::vector<FicheCarte> lire_catalogue(const std::filesystem::path& chemin) {
  std::vector<FicheCarte> fiches;
  try {
    auto table = platform::Table::open(chemin);
    for (table.first(); !table.eof(); table.next()) {
      FicheCarte f;
      f.nom = table.as_string(champ::kCarte);
      f.haut_lat = table.as_float(champ::kHautLat);
      f.haut_long = table.as_float(champ::kHautLong);
      f.bas_lat = table.as_float(champ::kBasLat);
      f.bas_long = table.as_float(champ::kBasLong);
      f.wgs84_lat = table.as_float(champ::kWgsLat);
      f.wgs84_long = table.as_float(champ::kWgsLong);
      f.largeur = entier_de(table.as_float(champ::kLargeur));
      f.hauteur = entier_de(table.as_float(champ::kHauteur));
      f.visible = table.as_float(champ::kVisible);
      f.fichier = table.as_string(champ::kNomFichier);
      f.codage = static_cast<int>(table.as_integer(champ::kCodage));
      fiches.push_back(std::move(f));
    }
  } catch (const platform::TableError& e) {
    throw ErreurCatalogue("Catalogue des cartes illisible (" + chemin.string() + ") : " + e.what());
  }
  return fiches;
}

std::optional<FicheCarte> chercher_fiche(const std::vector<FicheCarte>& fiches, std::string_view nom) {
  for (const auto& f : fiches) {
    if (f.nom == nom) return f;
  }
  return std::nullopt;
}

bool est_carte_monde(std::string_view nom) {
  return egal_sans_casse(nom, "Map") || egal_sans_casse(nom, "Monde");
}

std::filesystem::path chemin_image(const std::filesystem::path& dossier_donnees,
                                   std::string_view nom_fichier) {
  if (!nom_fichier.empty() && nom_fichier.front() == '/') return std::filesystem::path(nom_fichier);
  // ".\CARTES\x.bmp" is relative to the data directory.
  if (nom_fichier.size() >= 2 && nom_fichier[0] == '.' &&
      (nom_fichier[1] == '\\' || nom_fichier[1] == '/')) {
    nom_fichier.remove_prefix(1);
  }
  return platform::resolve_path(dossier_donnees, nom_fichier);
}

}  // namespace corvel::alvo::charts
