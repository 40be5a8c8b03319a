#pragma once
// Bonne equal-area projection on the sphere of radius a.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TBonne : public TProjection {
 public:
  TBonne();
  std::string NomType() const override { return "Bonne"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;
};

}  // namespace corvel::geodesy
