#pragma once
// The active waypoint: at most one mark at a time towards which the
// navigation values are computed. Activation is always a user action on a
// mark (a click in navigation mode, "Aller à", a new permanent mark, man
// overboard, anchoring); routes never advance it. The leg starts at the own
// ship's position of the moment of activation.
#include <string>
#include <string_view>

#include "shared/types.hpp"

namespace corvel::alvo::navdata {

inline constexpr std::size_t kLongueurNomWp = 20;

class t_wp {
 public:
  // Makes `nom` the active waypoint at `position`, its leg starting at
  // `navire`. Throws std::invalid_argument for an empty name, a name longer
  // than 20 characters or a position out of range: nothing changes then.
  void activer(std::string_view nom, const shared::t_position& position, const shared::t_position& navire);
  // No active waypoint any more; the leg is cleared.
  void liberer();

  bool actif() const { return !nom_actif_.empty(); }
  // Empty when none is active.
  const std::string& nom_actif() const { return nom_actif_; }
  const shared::t_position& position() const { return position_; }
  const shared::t_position& depart() const { return depart_; }

  // The marks the cursor last hit, kept for the chart's commands.
  std::string marque_navigation;
  std::string marque_dessin;
  int x_dessin = 0;
  int y_dessin = 0;
  std::string derniere_marque;

 private:
  std::string nom_actif_;
  shared::t_position position_{};
  shared::t_position depart_{};
};

}  // namespace corvel::alvo::navdata
