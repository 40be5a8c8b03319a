#pragma once
// Stereographic on a conformal sphere: raw constants, the three variants given
// by k0 and origin, and the polar form.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TStereographic : public TProjection {
 public:
  TStereographic();
  std::string NomType() const override { return "Stéréographique"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;
  double n1_ = 0, n2_ = 0, c_ = 0, xs_ = 0, ys_ = 0, lambda_c_ = 0, phi_c_ = 0;
};

class TStereo_reel : public TStereographic {
 public:
  TStereo_reel();
};

class TStereo_courbure : public TStereo_reel {
 public:
  std::string NomType() const override { return "Stéréographique Courbure"; }

 protected:
  void CalculerConstantes() override;
};

class TStereo_equatoriale : public TStereo_reel {
 public:
  std::string NomType() const override { return "Stéréographique Equatoriale"; }

 protected:
  void CalculerConstantes() override;
};

class TStereo_bitan : public TStereo_reel {
 public:
  std::string NomType() const override { return "Stéréographique Bitangente"; }

 protected:
  void CalculerConstantes() override;
};

class TStereo_polaire : public TStereographic {
 public:
  TStereo_polaire();
  std::string NomType() const override { return "Stéréographique Polaire"; }

 protected:
  void CalculerConstantes() override;
};

}  // namespace corvel::geodesy
