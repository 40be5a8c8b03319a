#pragma once
// A recording of instrument sentences read whole, handed out line by line
// as an instrument sends them, and the fixes it carries.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "shared/types.hpp"

namespace corvel::support {

class Enregistrement {
 public:
  // Only the lines that start with `debut` when it is not empty; throws
  // std::runtime_error when the file cannot be read.
  explicit Enregistrement(const std::filesystem::path& fichier, const std::string& debut = "");
  std::size_t taille() const { return lignes_.size(); }
  const std::string& ligne(std::size_t i) const { return lignes_.at(i); }
  const std::vector<std::string>& lignes() const { return lignes_; }
  void aller_a(std::size_t i) { suivante_ = i; }
  std::size_t position() const { return suivante_; }
  // At most n lines from the current one, each ended by CR LF; wraps to the
  // start at the end.
  std::string suivantes(std::size_t n);

 private:
  std::vector<std::string> lignes_;
  std::size_t suivante_ = 0;
};

// The fixes of a GNSS recording (RMC and GLL), in recording order, with the
// index of the line that carries each.
struct Fix {
  std::size_t ligne;
  shared::t_position position;
};
std::vector<Fix> fixes(const Enregistrement& e);

// Index in `f`, from `depuis` on, of the first fix within `tolerance`
// degrees of `p`; nothing when none.
std::optional<std::size_t> chercher_fix(const std::vector<Fix>& f, const shared::t_position& p, std::size_t depuis,
                                        double tolerance);

}  // namespace corvel::support
