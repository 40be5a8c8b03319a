#pragma once
// Zoned transverse Mercator (UTM-like): one transverse Mercator per zone,
// created on first use of the zone.
#include <map>
#include <memory>

#include "geodesy/transmercator.hpp"

namespace corvel::geodesy {

class TMultipleMercator : public TMultiple {
 public:
  TMultipleMercator();
  std::string NomType() const override { return "Transverse Mercator Multiple"; }
  void VersProjection(double phi, double lambda, int zone, int& zone_utilisee, double& est,
                      double& nord) override;
  void VersGeographique(int zone, double est, double nord, double& phi, double& lambda) override;
  // Zone of a longitude, 1-based, before the hemisphere sign; 0 when none.
  int ZoneDe(double lambda) const;

 protected:
  void CalculerConstantes() override;

 private:
  TTransverseMercator& Fuseau(int zone);
  // Zones are keyed by their signed number: positive north, zero or negative south.
  std::map<int, std::unique_ptr<TTransverseMercator>> fuseaux_;
  // The zone used last: consecutive points mostly share it.
  int zone_recente_ = 0;
  TTransverseMercator* fuseau_recent_ = nullptr;
};

}  // namespace corvel::geodesy
