#pragma once
// The definitions store: ellipsoids, datums, projections and multiples read
// from a definitions text, and the conversion between two named systems.
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "geodesy/ancetre.hpp"
#include "geodesy/chemin.hpp"
#include "geodesy/datum.hpp"
#include "geodesy/ellipsoide.hpp"

namespace corvel::geodesy {

class TDonnees {
 public:
  // Holds the built-in "GRS 80" ellipsoid and "WGS84" datum. Grid files named
  // by datum entries are found with `resoudre` (the engine's case-blind lookup
  // unless the caller has its own).
  explicit TDonnees(TResolveurChemin resoudre = TrouverSansCasse);
  TDonnees(const TDonnees&) = delete;
  TDonnees& operator=(const TDonnees&) = delete;
  ~TDonnees();

  // Reads a whole Windows-1252 definitions text from its start. Relative grid
  // paths are taken from `dossier` when given.
  void Charger(std::istream& flux, const std::string& dossier = {});
  // Loads a definitions file; relative grid paths are taken from its folder.
  // False when the file does not open.
  bool ChargerFichier(const std::string& chemin);
  // Reads one entry from a UTF-8 stream; a bad entry is dropped and its
  // message kept in Erreurs().
  void AjouterDefinition(std::istream& flux, const std::string& dossier = {});

  // See the conversion rules: the first coordinate is the latitude or the
  // easting, the second the longitude or the northing. False when either name
  // is unknown; then the results are left as they were.
  bool Convertir(const std::string& source, const std::string& destination, const std::string& texte1,
                 const std::string& texte2, int zone, int& zone_sortie, std::string& resultat1,
                 std::string& resultat2, int format);

  const std::vector<std::unique_ptr<TEllipsoide>>& Ellipsoides() const { return ellipsoides_; }
  const std::vector<std::unique_ptr<TDatum>>& Datums() const { return datums_; }
  const std::vector<std::unique_ptr<TProjection>>& Projections() const { return projections_; }
  const std::vector<std::unique_ptr<TMultiple>>& Multiples() const { return multiples_; }
  const TDatum* TrouverDatum(const std::string& nom) const;
  TProjection* TrouverProjection(const std::string& nom) const;
  TMultiple* TrouverMultiple(const std::string& nom) const;
  // Messages of the entries dropped while reading, and of datums kept without
  // the grid they name because its file was not found, in file order.
  const std::vector<std::string>& Erreurs() const { return erreurs_; }

 private:
  void VerifierNom(const std::string& nom) const;
  void LireProjection(TAncetre& p, std::istream& flux);
  // Declaration order is release order reversed: multiples go first.
  std::vector<std::unique_ptr<TEllipsoide>> ellipsoides_;
  std::vector<std::unique_ptr<TDatum>> datums_;
  std::vector<std::unique_ptr<TProjection>> projections_;
  std::vector<std::unique_ptr<TMultiple>> multiples_;
  std::vector<std::string> erreurs_;
  TResolveurChemin resoudre_;
};

}  // namespace corvel::geodesy
