#pragma once
// Gauss-Laborde: raw constants and its three variants (sphere of curvature,
// equatorial, bitangent), plus the oblique form used in Madagascar.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TLaborde : public TProjection {
 public:
  TLaborde();
  std::string NomType() const override { return "Gauss Laborde"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;
  double n1_ = 0, n2_ = 0, c_ = 0, xs_ = 0, ys_ = 0, lambda_c_ = 0;
};

// Base of the variants given by k0, origin and central meridian.
class TLaborde_reel : public TLaborde {
 public:
  TLaborde_reel();
};

class TLaborde_courbure : public TLaborde_reel {
 public:
  std::string NomType() const override { return "Gauss Laborde Courbure"; }

 protected:
  void CalculerConstantes() override;
};

class TLaborde_equatoriale : public TLaborde_reel {
 public:
  std::string NomType() const override { return "Gauss Laborde Equatoriale"; }

 protected:
  void CalculerConstantes() override;
};

class TLaborde_bitan : public TLaborde_reel {
 public:
  std::string NomType() const override { return "Gauss Laborde Bitangente"; }

 protected:
  void CalculerConstantes() override;
};

class TLabordeOblic : public TProjection {
 public:
  TLabordeOblic();
  std::string NomType() const override { return "Gauss Laborde Oblique"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;

 private:
  double r_ = 0, phis_ = 0, alpha_ = 0, k_ = 0, c1_ = 0, c2_ = 0;
};

}  // namespace corvel::geodesy
