#pragma once
// The drawings table "dessin.db" of the data directory: one record per point;
// the points of one drawing share its name and follow each other in record
// order. The table lives beside the installation's folders, not in "bd".
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::dessin {

inline constexpr std::string_view kFichierDessins = "dessin.db";

enum class Nature : int { Ligne = 1, Zone = 2 };

struct PointDessin {
  std::string nom;
  Nature nature = Nature::Ligne;
  shared::t_position position;
  std::string couleur;  // "Foreground": a colour name of the grid
};

platform::TableSchema schema_dessin();

// A file that is not a drawings table: not a table at all, a field missing,
// or a row that cannot be read as a point.
class FichierNonDessins : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Every point of a drawings table, in record order. Throws FichierNonDessins
// when the file is not one, so that it is refused before anything is copied.
std::vector<PointDessin> lire_dessins(const std::filesystem::path& fichier);

}  // namespace corvel::alvo::dessin
