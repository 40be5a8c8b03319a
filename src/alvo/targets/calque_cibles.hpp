#pragma once
// What the target tables need from the rest of the program: the chart marks
// of the targets' layer and the bearing and distance from the boat.
#include <functional>
#include <string>
#include <string_view>

#include "shared/types.hpp"

namespace corvel::alvo::targets {

inline constexpr std::string_view kIconeCible = ".\\icon\\warpa.bmp";
inline constexpr int kCalqueCibles = 8;  // "Relevés AIS/Arpa"

// The marks of the targets' layer.
class CalqueCibles {
 public:
  virtual ~CalqueCibles() = default;
  // Creates or rewrites the mark `nom` with the target icon, drawn rotated to
  // `cap` (whole degrees), at `position`, with `commentaire`.
  virtual void placer(const std::string& nom, const shared::t_position& position, int cap,
                      const std::string& commentaire) = 0;
  virtual void retirer(const std::string& nom) = 0;
};

struct DistanceRelevement {
  double distance = 0.0;    // nautical miles
  double relevement = 0.0;  // degrees true
};
using CalculRelevement = std::function<DistanceRelevement(const shared::t_position& depuis,
                                                          const shared::t_position& vers)>;

}  // namespace corvel::alvo::targets
