#include "geodesy/datum.hpp"

#include <filesystem>
#include <optional>
#include <utility>

#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {
// Grid look-ups always use GRS 80, whatever the datum's own ellipsoid.
constexpr double kAGrs80 = 6378137.0;
constexpr double kEGrs80 = 0.08181919106;
}  // namespace

double MeridienParis() {
  static const double paris = TexteVersAngle("2°20'14,025''");
  return paris;
}

void TDatum::Lire(std::istream& flux, const std::vector<std::unique_ptr<TEllipsoide>>& ellipsoides,
                  const std::string& dossier, const TResolveurChemin& resoudre) {
  std::vector<std::string> j;
  Decouper(LireLigne(flux), j);
  const size_t n = j.size();
  if (n != 6 && n != 7 && n != 10 && n != 11) {
    throw EGeodesie("Nombre incorrecte de paramètre lors de la lecture d'un datum");
  }
  nom = j[0];
  description = j[1];
  ellipsoide = nullptr;
  for (const auto& el : ellipsoides) {
    if (el->nom == j[2]) ellipsoide = el.get();
  }
  if (!ellipsoide) throw EGeodesie(Formater("Ellipsoïde %s inconnu dans le datum %s", {j[2], j[0]}));
  parametres = {};
  parametres.tx = LireNombre(j[3]);
  parametres.ty = LireNombre(j[4]);
  parametres.tz = LireNombre(j[5]);
  translation_seule = n <= 7;
  if (!translation_seule) {
    parametres.rx = LireNombre(j[6]);
    parametres.ry = LireNombre(j[7]);
    parametres.rz = LireNombre(j[8]);
    parametres.d = LireNombre(j[9]);
  }
  if (n == 7 || n == 11) DefinirGrille(j[n - 1], dossier, resoudre);
}

namespace {

std::optional<std::filesystem::path> ChercherGrille(const std::string& chemin, const std::string& dossier,
                                                    const TResolveurChemin& resoudre) {
  namespace fs = std::filesystem;
  const fs::path p(chemin);
  // The path as written (the program runs in its installation directory);
  // failing that, beside the definitions file that names it.
  std::vector<std::pair<fs::path, std::string>> essais;
  if (p.is_absolute()) {
    essais.emplace_back(p.root_path(), p.relative_path().string());
  } else {
    essais.emplace_back(".", chemin);
    if (!dossier.empty()) essais.emplace_back(dossier, chemin);
  }
  for (const auto& [base, nom] : essais) {
    const fs::path trouve = resoudre ? resoudre(base, nom) : TrouverSansCasse(base, nom);
    std::error_code ec;
    if (fs::is_regular_file(trouve, ec)) return trouve;
  }
  return std::nullopt;
}

}  // namespace

void TDatum::DefinirGrille(const std::string& chemin, const std::string& dossier, const TResolveurChemin& resoudre) {
  if (chemin == fichier_grille_) return;
  grille_.reset();
  grille_introuvable_ = false;
  fichier_grille_ = chemin;
  if (chemin.empty()) return;
  const auto trouve = ChercherGrille(chemin, dossier, resoudre);
  if (!trouve) {
    grille_introuvable_ = true;
    return;
  }
  grille_ = std::make_unique<TGrilleIgn>(trouve->string());
}

Cartesien TDatum::VersPivot(bool paris, double phi, double lambda) const {
  if (paris) lambda += MeridienParis();
  const Cartesien local = GeographiqueVersCartesien(phi, lambda, 0, ellipsoide->a, ellipsoide->e);
  Similitude s = parametres;
  if (translation_seule) s.rx = s.ry = s.rz = s.d = 0;
  Cartesien r = AppliquerSimilitude(s, local);
  if (grille_) {
    double p = 0, l = 0;
    CartesienVersGeographique(r, kAGrs80, kEGrs80, p, l);
    const auto t = grille_->Interpoler(l * kRadVersDeg, p * kRadVersDeg);
    if (t.trouve) r = AppliquerSimilitude({t.tx, t.ty, t.tz, 0, 0, 0, 0}, local);
  }
  return r;
}

void TDatum::DepuisPivot(bool paris, const Cartesien& c, double& phi, double& lambda) const {
  Cartesien local{};
  bool fait = false;
  if (grille_) {
    double p = 0, l = 0;
    CartesienVersGeographique(c, kAGrs80, kEGrs80, p, l);
    const auto t = grille_->Interpoler(l * kRadVersDeg, p * kRadVersDeg);
    if (t.trouve) {
      local = InverserSimilitude({t.tx, t.ty, t.tz, 0, 0, 0, 0}, c);
      fait = true;
    }
  }
  if (!fait) {
    Similitude s = parametres;
    if (translation_seule) s.rx = s.ry = s.rz = s.d = 0;
    local = InverserSimilitude(s, c);
  }
  CartesienVersGeographique(local, ellipsoide->a, ellipsoide->e, phi, lambda);
  if (paris) lambda -= MeridienParis();
}

}  // namespace corvel::geodesy
