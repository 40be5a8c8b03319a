#pragma once
// Transverse Mercator: raw constants, with origin, UTM and MTM zones.
#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

class TTransverseMercatorBrut : public TProjection {
 public:
  TTransverseMercatorBrut();
  std::string NomType() const override { return "Transverse Mercator Brut"; }
  void VersProjection(double phi, double lambda, double& est, double& nord) const override;
  void VersGeographique(double est, double nord, double& phi, double& lambda) const override;

 protected:
  void CalculerConstantes() override;
  // Series coefficients of the ellipsoid; every class sets its constants here.
  void CalculerSeries();
  double n_ = 0, xs_ = 0, ys_ = 0, lambda_c_ = 0;
  double directs_[5] = {}, inverses_[5] = {};
};

class TTransverseMercator : public TTransverseMercatorBrut {
 public:
  TTransverseMercator();
  std::string NomType() const override { return "Transverse Mercator"; }

 protected:
  void CalculerConstantes() override;
};

class TUTM : public TTransverseMercatorBrut {
 public:
  TUTM();
  std::string NomType() const override { return "UTM Fuseau"; }

 protected:
  void CalculerConstantes() override;
};

class Tmtm : public TTransverseMercatorBrut {
 public:
  Tmtm();
  std::string NomType() const override { return "MTM Fuseau"; }

 protected:
  void CalculerConstantes() override;
};

// Meridian arc length on the unit ellipsoid of eccentricity e.
double ArcMeridien(double phi, double e);

}  // namespace corvel::geodesy
