/*
 * Reads the drawings table into points, returning them only once every field of schema_dessin() is
 * present and every row's nature and position have been checked. A bad file therefore fails as a
 * whole. Table errors from the platform layer are rethrown as FichierNonDessins, so callers catch
 * a single type.
 */
#include "alvo/dessin/table_dessins.hpp"

#include <cmath>

namespace corvel::alvo::dessin {

using platform::FieldType;

// X, Y, CX and CY are only required to exist when reading; the reader takes the name, nature,
// position and colour.
platform::TableSchema schema_dessin() {
  return {{{"Nom", FieldType::Text, 20},
           {"Nature", FieldType::Integer},
           {"Latitude", FieldType::Float},
           {"Longitude", FieldType::Float},
           {"Foreground", FieldType::Text, 20},
           {"X", FieldType::Integer},
           {"Y", FieldType::Integer},
           {"CX", FieldType::Integer},
           {"CY", FieldType::Integer}},
          {}};
}

std::vector<PointDessin> lire_dessins(const std::filesystem::path& fichier) {
  std::vector<PointDessin> points;
  try {
    auto t = platform::Table::open(fichier);
    // The drawing pass and the hit test need every one of them: a table with
    // the pixel fields but no position would break the drawing later.
    for (const auto& f : schema_dessin().fields)
      if (!t.has_field(f.name)) throw FichierNonDessins("champ \"" + f.name + "\" absent");
    for (t.first(); !t.eof(); t.next()) {
      PointDessin p;
      p.nom = t.as_string("Nom");
      const auto nature = t.as_integer("Nature");
      // Any other number, such as 0 or 3, rejects the whole file and not just the row, since the
      // value is cast straight to the enum below.
      if (nature != 1 && nature != 2) throw FichierNonDessins("\"Nature\" " + std::to_string(nature) + " inconnue");
      p.nature = static_cast<Nature>(nature);
      p.position = {t.as_float("Latitude"), t.as_float("Longitude")};
      // NaN and infinities are refused too; latitude 91.0 or longitude -180.5 throws, while
      // exactly ±90 and ±180 pass.
      if (!std::isfinite(p.position.latitude) || !std::isfinite(p.position.longitude) ||
          std::abs(p.position.latitude) > 90.0 || std::abs(p.position.longitude) > 180.0)
        throw FichierNonDessins("position hors limites");
      p.couleur = t.as_string("Foreground");
      points.push_back(std::move(p));
    }
  } catch (const platform::TableError& e) {
    throw FichierNonDessins(e.what());
  }
  return points;
}

}  // namespace corvel::alvo::dessin
