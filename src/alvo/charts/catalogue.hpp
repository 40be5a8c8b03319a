#pragma once
// Reading the chart catalogue. The table is opened for each lookup and
// closed afterwards, so that the chart search window's edits are seen at once.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::charts {

// One catalogue record as the program uses it.
struct FicheCarte {
  std::string nom;            // "Carte"
  double haut_lat = 0.0;      // top edge
  double haut_long = 0.0;     // left edge
  double bas_lat = 0.0;       // bottom edge
  double bas_long = 0.0;      // right edge
  double wgs84_lat = 0.0;     // datum correction, minutes
  double wgs84_long = 0.0;    // datum correction, minutes
  int largeur = 0;            // "Largeur en pixels"
  int hauteur = 0;            // "Hauteur en pixels"
  double visible = 0.0;
  std::string fichier;        // "Nom du fichier"
  int codage = 0;

  // |left - right|: the chart's scale measure (smaller is more detailed).
  double ecart() const;
};

class ErreurCatalogue : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every record in table order. A missing or unreadable table throws
// ErreurCatalogue.
std::vector<FicheCarte> lire_catalogue(const std::filesystem::path& table);

// The first record named `nom`, scanning from the first record.
std::optional<FicheCarte> chercher_fiche(const std::vector<FicheCarte>& fiches, std::string_view nom);

// Charts named "Map" and "Monde" are the world overviews (any case).
bool est_carte_monde(std::string_view nom);

// The picture file of a record below the data directory: ".\CARTES\x.bmp",
// "CARTES/x.bmp" and "\cartes\x.bmp" are one file, found without case. An
// absolute Unix path is kept.
std::filesystem::path chemin_image(const std::filesystem::path& dossier_donnees,
                                   std::string_view nom_fichier);

}  // namespace corvel::alvo::charts
