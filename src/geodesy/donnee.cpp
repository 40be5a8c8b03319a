#include "geodesy/donnee.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

#include "geodesy/createur.hpp"
#include "geodesy/erreur.hpp"
#include "geodesy/outils.hpp"

namespace corvel::geodesy {

namespace {

bool Commence(const std::string& s, std::string_view debut) { return s.compare(0, debut.size(), debut) == 0; }

}  // namespace

TDonnees::TDonnees(TResolveurChemin resoudre) : resoudre_(resoudre ? std::move(resoudre) : TrouverSansCasse) {
  std::istringstream integre(
      "Ellipsoide=\"GRS 80\" \"GRS 80\" 6378137 0,08181919106\r\n"
      "Datum=\"WGS84\" \"World Geodesic System\" \"GRS 80\" 0 0 0\r\n");
  while (integre.peek() != std::char_traits<char>::eof()) AjouterDefinition(integre);
}

TDonnees::~TDonnees() {
  multiples_.clear();
  projections_.clear();
  datums_.clear();
  ellipsoides_.clear();
}

void TDonnees::Charger(std::istream& flux, const std::string& dossier) {
  flux.clear();
  flux.seekg(0);
  const std::string brut((std::istreambuf_iterator<char>(flux)), std::istreambuf_iterator<char>());
  std::istringstream texte(Cp1252VersUtf8(brut));
  while (texte.peek() != std::char_traits<char>::eof()) {
    const auto avant = texte.tellg();
    AjouterDefinition(texte, dossier);
    if (texte.tellg() == avant) texte.get();  // never stall on a byte
  }
}

bool TDonnees::ChargerFichier(const std::string& chemin) {
  std::ifstream flux(chemin, std::ios::binary);
  if (!flux) return false;
  Charger(flux, std::filesystem::path(chemin).parent_path().string());
  return true;
}

void TDonnees::VerifierNom(const std::string& nom) const {
  bool pris = false;
  for (const auto& x : ellipsoides_) pris = pris || x->nom == nom;
  for (const auto& x : datums_) pris = pris || x->nom == nom;
  for (const auto& x : projections_) pris = pris || x->nom == nom;
  for (const auto& x : multiples_) pris = pris || x->nom == nom;
  if (pris) throw EGeodesie(Formater("%s est déjà utilisé", {nom}));
}

void TDonnees::LireProjection(TAncetre& p, std::istream& flux) {
  p.Valider(false);
  std::vector<std::string> j;
  Decouper(LireLigne(flux), j);
  const size_t attendus = static_cast<size_t>(p.NbReels() + p.NbEntiers() + p.NbAngles() + p.NbBooleens() + 3);
  if (j.size() != attendus) {
    throw EGeodesie("Nombre incorrecte de paramètre lors de la lecture d'une projection");
  }
  p.nom = j[0];
  p.description = j[1];
  p.datum = TrouverDatum(j[2]);
  if (!p.datum) throw EGeodesie(Formater("Datum %s inconnu dans la projection %s", {j[2], j[0]}));
  size_t k = 3;
  for (int i = 0; i < p.NbReels(); ++i) p.EcrireReel(i, LireNombre(j[k++]));
  for (int i = 0; i < p.NbEntiers(); ++i) p.EcrireEntier(i, LireEntierTexte(j[k++]));
  for (int i = 0; i < p.NbAngles(); ++i) p.EcrireAngle(i, j[k++]);
  for (int i = 0; i < p.NbBooleens(); ++i) p.EcrireBooleen(i, j[k++] == "1");
  p.Valider(true);
}

void TDonnees::AjouterDefinition(std::istream& flux, const std::string& dossier) {
  const std::string cle = LireCle(flux);
  try {
    if (cle == "Ellipsoide") {
      auto e = std::make_unique<TEllipsoide>();
      e->Lire(flux);
      VerifierNom(e->nom);
      ellipsoides_.push_back(std::move(e));
    } else if (cle == "Datum") {
      auto d = std::make_unique<TDatum>();
      d->Lire(flux, ellipsoides_, dossier, resoudre_);
      VerifierNom(d->nom);
      if (d->GrilleIntrouvable()) {
        erreurs_.push_back(Formater("Fichier de grille %s introuvable : le datum %s garde ses propres paramètres",
                                    {d->FichierGrille(), d->nom}));
      }
      datums_.push_back(std::move(d));
    } else if (Commence(cle, "Projection") || Commence(cle, "Multiple")) {
      const bool projection = Commence(cle, "Projection");
      std::vector<std::string> j;
      Decouper(cle, j);
      if (j.size() != 2) {
        LireLigne(flux);
        throw EGeodesie(Formater(projection ? "Définission de projection '%s' incorrecte"
                                            : "Définission de Multiple '%s' incorrecte",
                                 {cle}));
      }
      if (j[0] != (projection ? "Projection" : "Multiple")) {
        LireLigne(flux);
        throw EGeodesie(Formater("Donnée '%s' de nature inconnue", {cle}));
      }
      if (projection) {
        auto p = CreerProjection(j[1]);
        if (!p) {
          LireLigne(flux);
          throw EGeodesie(Formater("Projection %s inconnue", {cle}));
        }
        LireProjection(*p, flux);
        VerifierNom(p->nom);
        projections_.push_back(std::move(p));
      } else {
        auto m = CreerMultiple(j[1]);
        if (!m) {
          LireLigne(flux);
          throw EGeodesie(Formater("Multiple %s inconnue", {cle}));
        }
        LireProjection(*m, flux);
        VerifierNom(m->nom);
        multiples_.push_back(std::move(m));
      }
    } else {
      LireLigne(flux);
      throw EGeodesie(Formater("Donnée %s de nature inconnue", {cle}));
    }
  } catch (const std::exception& e) {
    erreurs_.push_back(e.what());
  }
}

const TDatum* TDonnees::TrouverDatum(const std::string& nom) const {
  for (const auto& d : datums_) {
    if (d->nom == nom) return d.get();
  }
  return nullptr;
}

TProjection* TDonnees::TrouverProjection(const std::string& nom) const {
  for (const auto& p : projections_) {
    if (p->nom == nom) return p.get();
  }
  return nullptr;
}

TMultiple* TDonnees::TrouverMultiple(const std::string& nom) const {
  for (const auto& m : multiples_) {
    if (m->nom == nom) return m.get();
  }
  return nullptr;
}

namespace {

double LireOu(const std::string& texte, const char* message) {
  try {
    return LireNombre(texte);
  } catch (const EGeodesie&) {
    throw EGeodesie(message);
  }
}

double AngleOu(const std::string& texte, const char* message) {
  try {
    return TexteVersAngle(texte);
  } catch (const EGeodesie&) {
    throw EGeodesie(message);
  }
}

}  // namespace

bool TDonnees::Convertir(const std::string& source, const std::string& destination, const std::string& texte1,
                         const std::string& texte2, int zone, int& zone_sortie, std::string& resultat1,
                         std::string& resultat2, int format) {
  Cartesien pivot{};
  bool trouve = false;
  for (const auto& d : datums_) {
    if (d->nom != source) continue;
    const double phi = AngleOu(texte1, "Latitude de départ incorrecte, exemple 2°24'17.036''");
    const double lambda = AngleOu(texte2, "Longitude de départ incorrecte, exemple 2°24'17.036''");
    pivot = d->VersPivot(zone == 1, phi, lambda);
    trouve = true;
  }
  for (const auto& p : projections_) {
    if (p->nom != source) continue;
    const double est = LireOu(texte1, "Easting de départ incorrecte, exemple 231500");
    const double nord = LireOu(texte2, "Northing de départ incorrecte, exemple 231500");
    double phi = 0, lambda = 0;
    p->VersGeographique(est, nord, phi, lambda);
    pivot = p->datum->VersPivot(false, phi, lambda);
    trouve = true;
  }
  for (const auto& m : multiples_) {
    if (m->nom != source) continue;
    const double est = LireOu(texte1, "Easting de départ incorrecte, exemple 231500");
    const double nord = LireOu(texte2, "Northing de départ incorrecte, exemple 231500");
    double phi = 0, lambda = 0;
    m->VersGeographique(zone, est, nord, phi, lambda);
    pivot = m->datum->VersPivot(false, phi, lambda);
    trouve = true;
  }
  if (!trouve) return false;

  bool ecrit = false;
  for (const auto& d : datums_) {
    if (d->nom != destination) continue;
    double phi = 0, lambda = 0;
    d->DepuisPivot(zone_sortie == 1, pivot, phi, lambda);
    AngleVersTexte(format, phi, resultat1);
    AngleVersTexte(format, lambda, resultat2);
    ecrit = true;
  }
  for (const auto& p : projections_) {
    if (p->nom != destination) continue;
    double phi = 0, lambda = 0, est = 0, nord = 0;
    p->datum->DepuisPivot(false, pivot, phi, lambda);
    p->VersProjection(phi, lambda, est, nord);
    resultat1 = ImprimerF(est, 3);
    resultat2 = ImprimerF(nord, 3);
    ecrit = true;
  }
  for (const auto& m : multiples_) {
    if (m->nom != destination) continue;
    double phi = 0, lambda = 0, est = 0, nord = 0;
    m->datum->DepuisPivot(false, pivot, phi, lambda);
    m->VersProjection(phi, lambda, zone, zone_sortie, est, nord);
    resultat1 = ImprimerF(est, 3);
    resultat2 = ImprimerF(nord, 3);
    ecrit = true;
  }
  return ecrit;
}

}  // namespace corvel::geodesy
