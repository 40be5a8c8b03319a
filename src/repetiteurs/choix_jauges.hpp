#pragma once
// The gauge choice being edited in the configuration window: which boxes are
// checked, counted per page and in total against the screen's maximum.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include "repetiteurs/pages.hpp"

namespace corvel::repetiteurs {

class ChoixJauges {
 public:
  explicit ChoixJauges(int maximum) : maximum_(maximum) {}

  // Replaces the whole choice (loading a boat): no refusal, counts rebuilt.
  void charger(const std::set<std::string>& cles);
  // False, and nothing changes, when one more would exceed the maximum.
  bool cocher(std::string_view cle);
  void decocher(std::string_view cle);
  bool coche(std::string_view cle) const;
  int compte(Page p) const;
  int total() const { return static_cast<int>(cles_.size()); }
  int maximum() const { return maximum_; }
  const std::set<std::string>& cles() const { return cles_; }  // folded

 private:
  int maximum_;
  std::set<std::string> cles_;
};

// The refusal shown when a box is one too many.
std::string message_refus(int maximum);

// Saves the boat's whole choice (every page's boxes as shown; keys compare
// without case), "Ecran" = the screen width; the boat's row is made when
// missing.
void ecrire_choix(const std::filesystem::path& table, const std::string& navire, int largeur_ecran,
                  const std::set<std::string>& cles);

}  // namespace corvel::repetiteurs
