#pragma once
// Which of the ten mark layers the chart views show.
#include <array>

namespace corvel::alvo::navdata {

inline constexpr int kPremierCalque = 1;
inline constexpr int kDernierCalque = 10;
inline constexpr int kCalquePorts = 6;
inline constexpr int kCalquePostIt = 7;
inline constexpr int kCalqueCibles = 8;   // AIS and radar targets kept as marks
inline constexpr int kCalqueNavires = 9;  // last positions of named ships
inline constexpr int kCalqueRoute = 10;   // marks made while building a route

class CalquesVisibles {
 public:
  // A layer outside 1..10 is never visible and cannot be switched on.
  bool visible(int calque) const;
  void afficher(int calque, bool oui = true);

 private:
  std::array<bool, kDernierCalque> visibles_{};
};

}  // namespace corvel::alvo::navdata
