#pragma once
// Lambert conformal conic: raw constants, tangent and secant forms.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TLambert : public TProjection {
 public:
  TLambert();
  std::string NomType() const override { return "Lambert Conique"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;
  double n_ = 0, c_ = 0, xs_ = 0, ys_ = 0, lambda_c_ = 0;
};

class TLambert_tan : public TLambert {
 public:
  TLambert_tan();
  std::string NomType() const override { return "Lambert Conique Tangent"; }

 protected:
  void CalculerConstantes() override;
};

class TLambert_sec : public TLambert {
 public:
  TLambert_sec();
  std::string NomType() const override { return "Lambert Conique Sécant"; }

 protected:
  void CalculerConstantes() override;
};

}  // namespace corvel::geodesy
