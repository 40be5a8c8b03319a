#pragma once
// Swiss Gauss-Rosenmund oblique conformal projection (LV03 style).
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TRosenmund : public TProjection {
 public:
  TRosenmund();
  std::string NomType() const override { return "Gauss Rosenmund"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;

 private:
  double r_ = 0, alpha_ = 0, b0_ = 0, k_ = 0;
};

}  // namespace corvel::geodesy
