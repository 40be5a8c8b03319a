#pragma once
// The abstract classes of the projection tree and their parameter protocol:
// each class declares its real, integer, angle and boolean parameters by name,
// in the order a definition entry lists them.
#include <string>
#include <vector>

#include "geodesy/datum.hpp"

namespace corvel::geodesy {

class TAncetre {
 public:
  TAncetre() = default;
  TAncetre(const TAncetre&) = delete;
  TAncetre& operator=(const TAncetre&) = delete;
  virtual ~TAncetre() = default;

  const TDatum* datum = nullptr;  // owned by the definitions store
  std::string nom;
  std::string description;

  virtual int NbReels() const;
  virtual double LireReel(int i) const;
  virtual void EcrireReel(int i, double valeur);
  virtual std::string NomReel(int i) const;
  virtual int NbEntiers() const;
  virtual int LireEntier(int i) const;
  virtual void EcrireEntier(int i, int valeur);
  virtual std::string NomEntier(int i) const;
  virtual int NbAngles() const;
  virtual std::string LireAngle(int i) const;
  virtual void EcrireAngle(int i, const std::string& texte);
  virtual std::string NomAngle(int i) const;
  virtual int NbBooleens() const;
  virtual bool LireBooleen(int i) const;
  virtual void EcrireBooleen(int i, bool valeur);
  virtual std::string NomBooleen(int i) const;
  virtual std::string NomType() const = 0;
  // Setting the flag recomputes the derived constants.
  virtual void Valider(bool valide);
  bool Valide() const { return valide_; }

 protected:
  // Turns the parameters into the constants the conversions use.
  virtual void CalculerConstantes() {}
  void Declarer(std::vector<std::string> reels, std::vector<std::string> entiers, std::vector<std::string> angles,
                std::vector<std::string> booleens);
  double Reel(int i) const { return reels_[i]; }
  int Entier(int i) const { return entiers_[i]; }
  double Angle(int i) const { return angles_[i]; }
  bool Booleen(int i) const { return booleens_[i]; }
  // Without a datum the constants are NaN rather than a crash.
  double A() const;
  double E() const;

 private:
  void Modifie();
  bool valide_ = false;
  std::vector<std::string> noms_reels_, noms_entiers_, noms_angles_, noms_booleens_;
  std::vector<double> reels_;
  std::vector<int> entiers_;
  std::vector<double> angles_;
  std::vector<std::string> textes_angles_;
  std::vector<bool> booleens_;
};

class TProjection : public TAncetre {
 public:
  // Radians in, metres out.
  virtual void VersProjection(double phi, double lambda, double& est, double& nord) const = 0;
  virtual void VersGeographique(double est, double nord, double& phi, double& lambda) const = 0;
};

class TMultiple : public TAncetre {
 public:
  // `zone` may force the zone (above 100); `zone_utilisee` receives the zone used.
  virtual void VersProjection(double phi, double lambda, int zone, int& zone_utilisee, double& est,
                              double& nord) = 0;
  virtual void VersGeographique(int zone, double est, double nord, double& phi, double& lambda) = 0;
};

}  // namespace corvel::geodesy
