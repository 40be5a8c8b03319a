#include "geodesy/ancetre.hpp"

#include <limits>

#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {

[[noreturn]] void HorsLimitesLecture() { throw EGeodesie("Demande de paramètre hors-limites"); }

template <typename V>
bool Dedans(const V& v, int i) {
  return i >= 0 && static_cast<size_t>(i) < v.size();
}

}  // namespace

double TAncetre::A() const {
  return datum && datum->ellipsoide ? datum->ellipsoide->a : std::numeric_limits<double>::quiet_NaN();
}

double TAncetre::E() const {
  return datum && datum->ellipsoide ? datum->ellipsoide->e : std::numeric_limits<double>::quiet_NaN();
}

void TAncetre::Declarer(std::vector<std::string> reels, std::vector<std::string> entiers,
                        std::vector<std::string> angles, std::vector<std::string> booleens) {
  noms_reels_ = std::move(reels);
  noms_entiers_ = std::move(entiers);
  noms_angles_ = std::move(angles);
  noms_booleens_ = std::move(booleens);
  reels_.assign(noms_reels_.size(), 0.0);
  entiers_.assign(noms_entiers_.size(), 0);
  angles_.assign(noms_angles_.size(), 0.0);
  textes_angles_.assign(noms_angles_.size(), std::string());
  booleens_.assign(noms_booleens_.size(), false);
}

void TAncetre::Valider(bool valide) {
  valide_ = valide;
  if (valide_) CalculerConstantes();
}

void TAncetre::Modifie() {
  if (valide_) CalculerConstantes();
}

int TAncetre::NbReels() const { return static_cast<int>(noms_reels_.size()); }
double TAncetre::LireReel(int i) const {
  if (!Dedans(reels_, i)) HorsLimitesLecture();
  return reels_[i];
}
void TAncetre::EcrireReel(int i, double valeur) {
  if (!Dedans(reels_, i)) {
    valide_ = false;
    throw EGeodesie("Ecriture de paramètre hors-limites");
  }
  reels_[i] = valeur;
  Modifie();
}
std::string TAncetre::NomReel(int i) const {
  if (!Dedans(noms_reels_, i)) HorsLimitesLecture();
  return noms_reels_[i];
}

int TAncetre::NbEntiers() const { return static_cast<int>(noms_entiers_.size()); }
int TAncetre::LireEntier(int i) const {
  if (!Dedans(entiers_, i)) HorsLimitesLecture();
  return entiers_[i];
}
void TAncetre::EcrireEntier(int i, int valeur) {
  if (!Dedans(entiers_, i)) {
    valide_ = false;
    throw EGeodesie("Ecriture de paramètre hors-limites");
  }
  entiers_[i] = valeur;
  Modifie();
}
std::string TAncetre::NomEntier(int i) const {
  if (!Dedans(noms_entiers_, i)) HorsLimitesLecture();
  return noms_entiers_[i];
}

int TAncetre::NbAngles() const { return static_cast<int>(noms_angles_.size()); }
std::string TAncetre::LireAngle(int i) const {
  if (!Dedans(textes_angles_, i)) HorsLimitesLecture();
  return textes_angles_[i];
}
void TAncetre::EcrireAngle(int i, const std::string& texte) {
  if (!Dedans(angles_, i)) {
    valide_ = false;
    throw EGeodesie("Ecriture de paramètre hors-limites");
  }
  double v = 0;
  try {
    v = TexteVersAngle(texte);
  } catch (...) {
    valide_ = false;
    throw;
  }
  angles_[i] = v;
  textes_angles_[i] = texte;
  Modifie();
}
std::string TAncetre::NomAngle(int i) const {
  if (!Dedans(noms_angles_, i)) HorsLimitesLecture();
  return noms_angles_[i];
}

int TAncetre::NbBooleens() const { return static_cast<int>(noms_booleens_.size()); }
bool TAncetre::LireBooleen(int i) const {
  if (!Dedans(booleens_, i)) HorsLimitesLecture();
  return booleens_[i];
}
void TAncetre::EcrireBooleen(int i, bool valeur) {
  if (!Dedans(booleens_, i)) {
    valide_ = false;
    throw EGeodesie("Ecriture de paramètre hors-limites");
  }
  booleens_[i] = valeur;
  Modifie();
}
std::string TAncetre::NomBooleen(int i) const {
  if (!Dedans(noms_booleens_, i)) HorsLimitesLecture();
  return noms_booleens_[i];
}

}  // namespace corvel::geodesy
