#pragma once
// Twp: steering to the active waypoint, from "vtrack.dat": the course
// correction, the cross-track error and the distance, with their markers.
#include <optional>
#include <string>

#include "repetiteurs/ecart_route.hpp"
#include "repetiteurs/ui/vue_jauge.hpp"

namespace corvel::repetiteurs {

class Twp : public VueJauge {
  Q_OBJECT

 public:
  Twp(const Jauge& d, std::filesystem::path dossier, QWidget* parent);
  void mettre_a_jour(const Releve& r) override;
  // Reads "vtrack.dat" of the data folder for the waypoint `nom`.
  void montrer(const std::string& nom);
  const AffichageWp& affichage() const { return affichage_; }

 protected:
  void dessiner(QPainter& p) override;

 private:
  AffichageWp affichage_;
};

}  // namespace corvel::repetiteurs
