#pragma once
// New Zealand Map Grid, with its published polynomial coefficients.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TNewZealand : public TProjection {
 public:
  TNewZealand();
  std::string NomType() const override { return "New Zealand Map Grid"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;
};

}  // namespace corvel::geodesy
