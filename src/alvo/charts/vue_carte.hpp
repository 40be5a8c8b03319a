#pragma once
// The raster chart view: the chart image, its clean-chart copy and the
// picture cache. A chart change draws the picture into the image and saves it
// into the clean copy; a refresh restores the clean copy and draws the
// overlays only, which keeps the position cycle cheap.
#include <QColor>
#include <QImage>
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "alvo/charts/cache_images.hpp"
#include "alvo/charts/calques.hpp"
#include "alvo/charts/carte.hpp"
#include "alvo/charts/dessins.hpp"
#include "alvo/common/message_info.hpp"

namespace corvel::alvo::charts {

class ErreurCarte : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class VueCarte {
 public:
  VueCarte(std::filesystem::path dossier_donnees, Informateur informateur);

  const std::filesystem::path& dossier_donnees() const { return dossier_; }
  t_carte& carte() { return carte_; }
  const t_carte& carte() const { return carte_; }
  const QImage& image() const { return image_; }
  const QImage& image_propre() const { return propre_; }
  CacheImages& cache() { return cache_; }

  // Size of the chart image; the chart's view follows it.
  void set_taille_vue(int largeur, int hauteur);
  QColor brosse{255, 255, 255};

  // Makes `nouvelle` the chart on screen and draws its picture (decoded or
  // from the cache). Throws ErreurImage or ErreurCarte, with the chart on
  // screen and its picture unchanged, when the picture cannot be had.
  void changer_carte(const t_carte& nouvelle);
  // Draws the picture part under the view into the image and the clean copy.
  void afficher_carte(bool recharger);
  void centrer_sur(const shared::t_position& p);
  // Moves the view's origin by (dx, dy) picture pixels and draws the picture
  // there without reloading it, then the overlays (one step of a drag).
  void deplacer_origine(int dx, int dy);
  bool en_vue_poursuite(const shared::t_position& p) const;
  void rafraichir_carte();
  // Draws every overlay on the image, in the order of Etape.
  void trace_navire();

  // Overlay hooks; those of one step run in the order they were added, after
  // what this module draws at that step.
  void ajouter_calque(Etape etape, Calque calque);

  EtatNavire navire;
  OptionsAffichage options;
  const SourceMarques* marques = nullptr;
  std::string wp_actif;
  // The own ship's drawing; the ship module may replace it.
  std::function<void(ContexteCalque&)> dessin_navire = dessiner_navire;
  // Run after a picture is (re)loaded, with the chart name: the session writes
  // it to sponsor.ini and tells the repeaters.
  std::function<void(const std::string&)> annonce_carte;
  // Run when there is no picture to draw (message 9): the main window closes.
  std::function<void()> fermer;

  const std::vector<MarqueDessinee>& marques_dessinees() const { return dessinees_; }
  const InfoWp& info_wp() const { return info_wp_; }
  bool wp_hors_ecran() const { return info_wp_.hors_ecran; }
  int slot_courant() const { return slot_; }

 private:
  void copier_image();
  std::filesystem::path dossier_;
  Informateur informer_;
  t_carte carte_;
  CacheImages cache_;
  int slot_ = -1;
  QImage image_;
  QImage propre_;
  std::array<std::vector<Calque>, kNombreEtapes> calques_;
  IconesMarques icones_;
  NomsMarques noms_;
  PixelsMarques pixels_marques_;
  std::vector<MarqueCarte> tampon_marques_;
  std::vector<MarqueDessinee> dessinees_;
  InfoWp info_wp_;
};

// charger_carte: takes the record named `nom` from the catalogue into
// `carte`. False (carte unchanged) when the name is not there or the record
// is not valid.
bool charger_carte(t_carte& carte, const std::vector<FicheCarte>& fiches, const std::string& nom);

}  // namespace corvel::alvo::charts
