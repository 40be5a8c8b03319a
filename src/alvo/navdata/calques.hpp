#pragma once
// Which of the ten mark layers the chart views show.
#include <array>
#include <string_view>

namespace corvel::alvo::navdata {

inline constexpr int kPremierCalque = 1;
inline constexpr int kDernierCalque = 10;
inline constexpr int kCalquePorts = 6;
inline constexpr int kCalquePostIt = 7;
inline constexpr int kCalqueCibles = 8;   // AIS and radar targets kept as marks
inline constexpr int kCalqueNavires = 9;  // last positions of named ships
inline constexpr int kCalqueRoute = 10;   // marks made while building a route

// Names of the layers as every layer list shows them; 1 to 5 are the user's
// (settings "Calque1" to "Calque5"), these are their defaults.
inline constexpr std::array<std::string_view, kDernierCalque> kNomsCalques{
    "Calque 1", "Calque 2", "Calque 3", "Calque 4", "Calque 5",
    "Ports", "Post-it", "Relevés AIS/Arpa", "Navires", "Marques de route"};
inline constexpr int kCalquesUtilisateur = 5;

class CalquesVisibles {
 public:
  // A layer outside 1..10 is never visible and cannot be switched on.
  bool visible(int calque) const;
  void afficher(int calque, bool oui = true);

 private:
  std::array<bool, kDernierCalque> visibles_{};
};

}  // namespace corvel::alvo::navdata
