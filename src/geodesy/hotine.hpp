#pragma once
// Hotine oblique Mercator, defined by the centre of its line and its azimuth.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class THotine : public TProjection {
 public:
  THotine();
  std::string NomType() const override { return "Hotine"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;

 private:
  double b_ = 0, a_ = 0, r_ = 0, sin_g0_ = 0, cos_g0_ = 0, lambda0_ = 0, echelle_ = 0;
};

}  // namespace corvel::geodesy
