#pragma once
// The marks of "bd/mark.db" as the chart view draws them. The table is read
// again only when it changed on disk (its file or its write-ahead log), so
// that a redraw between two cycles costs no table read while marks written
// by the targets, the dialogs or another program still show at the next one.
// An icon path relative to the data directory (beginning with ".") is made
// absolute in the table the first time it is read for drawing.
#include <filesystem>
#include <vector>

#include "alvo/charts/calques.hpp"
#include "alvo/navdata/marques.hpp"

namespace corvel::alvo::navdata {

class SourceMarquesTable : public charts::SourceMarques {
 public:
  explicit SourceMarquesTable(Marques& marques) : marques_(marques) {}
  void marques(std::vector<charts::MarqueCarte>& sortie) const override;
  // Forces a read at the next drawing.
  void invalider() { empreinte_.clear(); }

 private:
  std::vector<long long> empreinte() const;
  Marques& marques_;
  mutable std::vector<long long> empreinte_;
  mutable std::vector<charts::MarqueCarte> cache_;
};

}  // namespace corvel::alvo::navdata
