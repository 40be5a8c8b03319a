#pragma once
// The cells of a chart folder, read when first needed and kept under a memory
// cap: the least recently used cells are let go first and read again later.
// Headers (edition, scale, coverage extent) stay once read.
#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chartengine/cellule.hpp"

namespace corvel::chartengine {

struct EtatCellule {
  EnTeteCellule en_tete;
  bool lisible = false;       // false: the cell could not be read at all
  std::string erreur;         // why, when not readable
  std::shared_ptr<const Cellule> chargee;
};

class Cartouche {
 public:
  static constexpr std::size_t kPlafondDefaut = std::size_t{768} << 20;

  explicit Cartouche(std::filesystem::path dossier, std::size_t plafond_octets = kPlafondDefaut);

  const std::filesystem::path& dossier() const { return dossier_; }
  // Headers of every cell, reading each once (the first call reads them all).
  const std::vector<EtatCellule>& cellules();
  // The cell at index `i` of cellules(), read again if it was let go; null
  // when it cannot be read.
  std::shared_ptr<const Cellule> cellule(std::size_t i);
  std::size_t octets_charges() const { return octets_; }
  // True once the headers have been read (first need).
  bool inventorie() const { return inventorie_; }

 private:
  void retenir(std::size_t i, std::shared_ptr<const Cellule> c);

  std::filesystem::path dossier_;
  std::size_t plafond_;
  bool inventorie_ = false;
  std::vector<EtatCellule> cellules_;
  std::list<std::size_t> recents_;  // most recent first
  std::size_t octets_ = 0;
};

}  // namespace corvel::chartengine
