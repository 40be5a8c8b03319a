#pragma once
// The chart engine the chart server drives: cells of the cartridge folder,
// levels with over-zoom, conversions between degrees, plane and screen, the
// off-screen drawing, searches at a screen point and the object texts.
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "chartengine/cartouche.hpp"
#include "chartengine/stations_maree.hpp"
#include "chartengine/couches.hpp"
#include "chartengine/textes_s57.hpp"
#include "chartengine/vue.hpp"

namespace corvel::chartengine {

// Kind masks of the searches: areas, lines, points; sums give the unions.
inline constexpr std::uint32_t kMasqueSurfaces = 0x6644;
inline constexpr std::uint32_t kMasqueLignes = 0x8002;
inline constexpr std::uint32_t kMasquePoints = 0x11839;
inline constexpr std::uint32_t kMasqueTout = 0x1FFFF;

// Class codes the server tests.
inline constexpr int kClasseZoneProfondeur = 44;  // DEPARE, DRGARE
inline constexpr int kClasseStationMaree = 242;
inline constexpr int kClasseStationCourant = 297;
inline constexpr int kAttributProfondeur1 = 66;
inline constexpr int kAttributProfondeur2 = 67;
inline constexpr int kAttributNom = 80;

inline constexpr double kToleranceRecherche = 8.0;  // pixels

// The "cell" of the tide height stations, which no chart cell holds.
inline constexpr std::size_t kCelluleStations = static_cast<std::size_t>(-1);
inline constexpr std::string_view kTitreStationMaree = "Tide height";
inline constexpr std::string_view kTitreStationCourant = "Tide stream";

struct Trouvaille {
  std::size_t cellule = 0;
  std::size_t objet = 0;
  int code_classe = 0;
};

struct ObjetDeveloppe {
  std::string nom;                           // "Buoy, lateral"
  std::vector<AttributDeveloppe> attributs;
  std::vector<Trouvaille> parties;           // slaves and collection members
  bool complexe() const { return !parties.empty(); }
};

struct Port {
  Trouvaille trouvaille;
  PointMercator position;
};

int code_classe(const ObjetCarte& o);

class Moteur {
 public:
  explicit Moteur(std::shared_ptr<const TablesS57> tables);

  // Before initialiser(): the cartridge folder and its (unused) priority.
  void regler_dossier(std::filesystem::path dossier) { dossier_ = std::move(dossier); }
  void regler_priorite(int priorite) { priorite_ = priorite; }
  void regler_plafond_memoire(std::size_t octets) { plafond_ = octets; }
  // 0 when ready; 1 when the folder does not exist.
  int initialiser();
  bool initialise() const { return cartouche_ != nullptr; }

  // Position and levels.
  void centrer(const PointMercator& m);
  void regler_niveau(int niveau);
  int niveau() const { return niveau_; }
  // One level finer (+1) or coarser (-1), skipping levels where the charts
  // at the centre hold nothing (finer than a quarter of the best
  // compilation scale there); no move when there is no such level.
  void changer_niveau(int sens);
  void regler_pas_zoom(int pas);
  int pas_zoom() const { return pas_zoom_; }
  void regler_sur_zoom(bool actif);
  bool niveau_vide(int niveau);
  // Any scale denominator, outside the levels (tools); a level set later replaces it.
  void regler_echelle(double echelle);

  // Picture.
  void regler_region(int largeur, int hauteur);
  void regler_rotation(int degres);
  void regler_perspective(bool active);
  Reglages& reglages() { return reglages_; }
  const Vue& vue() const { return vue_; }
  QImage dessiner();

  // Conversions.
  QPointF mercator_vers_ecran(const PointMercator& m) const { return vue_.vers_ecran(m); }
  PointMercator ecran_vers_mercator(const QPointF& e) const { return vue_.depuis_ecran(e); }

  // Objects near a screen point (y up from the bottom).
  std::vector<Trouvaille> chercher_pres(std::uint32_t masque, const QPointF& ecran, std::size_t capacite);
  ObjetDeveloppe developper_objet(const Trouvaille& t);
  bool attribut_choisi(const Trouvaille& t, int code, AttributDeveloppe& sortie);
  std::vector<Port> ports_proches(const PointMercator& m, int service, std::size_t capacite);
  static bool zone_reglementee(int code_classe);
  const ObjetCarte* objet(const Trouvaille& t);

  Cartouche* cartouche() { return cartouche_.get(); }

  // Tide height stations, found by the point searches like chart points
  // (also where no chart covers them).
  void regler_stations(std::vector<StationMaree> stations) { stations_ = std::move(stations); }
  const std::vector<StationMaree>& stations() const { return stations_; }
  const StationMaree* station(const Trouvaille& t) const;

 private:
  double meilleure_echelle(const QPointF& plan);
  void appliquer_echelle();

  std::shared_ptr<const TablesS57> tables_;
  std::filesystem::path dossier_ = ".";
  int priorite_ = 0;
  std::size_t plafond_ = Cartouche::kPlafondDefaut;
  std::unique_ptr<Cartouche> cartouche_;
  int niveau_ = 0;
  int pas_zoom_ = 0;
  bool sur_zoom_ = false;
  double echelle_libre_ = 0.0;
  Vue vue_;
  Reglages reglages_;
  std::vector<StationMaree> stations_;
};

}  // namespace corvel::chartengine
