#pragma once
// The drawings as the program keeps them: "dessin.db" read once, every change
// written through to the table and the memory copy read back from it, so that
// the drawing pass reads no table.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "alvo/dessin/table_dessins.hpp"

namespace corvel::alvo::dessin {

class Dessins {
 public:
  // `fichier`: "dessin.db" of the data directory, created empty when missing.
  // Throws platform::TableError when it exists but cannot be read.
  explicit Dessins(std::filesystem::path fichier);

  const std::filesystem::path& fichier() const { return fichier_; }
  const std::vector<PointDessin>& points() const { return points_; }
  bool existe(std::string_view nom) const;
  // Changes with every change of the points.
  std::uint64_t version() const { return version_; }

  // Appends a point at the end of the table.
  void ajouter(const PointDessin& p);
  // Deletes every point of the drawing `nom`, all together.
  void supprimer(std::string_view nom);
  // The i-th point (record order) gets a new position. Throws
  // platform::TableError when the table no longer holds that point.
  void deplacer(std::size_t i, const shared::t_position& p);
  // Each point's pixel on the vector pane into "CX", "CY", in one
  // transaction. Throws platform::TableError when the table no longer holds
  // these points (another writer changed it).
  void ecrire_pixels_vectoriels(const std::vector<std::pair<int, int>>& pixels);
  // Empties the table.
  void vider();
  // A consistent copy of the table (committed rows included) at `copie`.
  void sauvegarder(const std::filesystem::path& copie) const;
  // Replaces the table by a drawings file. Throws FichierNonDessins, leaving
  // the table as it was, when `source` is not one.
  void rechercher(const std::filesystem::path& source);

 private:
  void relire();
  std::filesystem::path fichier_;
  std::vector<PointDessin> points_;
  std::uint64_t version_ = 0;
};

}  // namespace corvel::alvo::dessin
