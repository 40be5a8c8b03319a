#pragma once
// The overlays this module draws itself.
#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>

#include "alvo/charts/calques.hpp"
#include "alvo/charts/carte.hpp"
#include "alvo/charts/catalogue.hpp"

class QPainter;

namespace corvel::alvo::charts {

// The default own-ship symbol: a red triangle along the course over ground,
// the ground vector and the name as the ship menu asks.
void dessiner_navire(ContexteCalque& c);

// "ZOOM IMAGE" banner while a virtual zoom is shown, and the scale bar when
// "Echelle" is ticked.
void dessiner_bandeau_echelle(ContexteCalque& c);

// Outline and name of every catalogued chart in view (pen red, width 2).
void cadres_cartes(const t_carte& carte, const std::vector<FicheCarte>& fiches, QPainter& painter);

// A small picture stamped many times per refresh. It keeps the runs of its
// non-transparent pixels, so that stamping skips the transparent ones and
// copies the opaque ones whole; the result is that of QPainter's source-over
// drawing of the picture.
class Vignette {
 public:
  Vignette() = default;
  // `image` with its top-left corner at (dx, dy) from the point it is
  // stamped at.
  Vignette(const QImage& image, int dx, int dy);

  bool nulle() const { return hauteur_ == 0; }
  const QImage& image() const { return image_; }
  int dx() const { return dx_; }
  int dy() const { return dy_; }

 private:
  friend class Tampon;
  // Runs are stored one after the other in one block, each a header word
  // (x, y, length, opaque) then its pixels, so that stamping reads memory in
  // order. A picture whose pixels are all black (text) keeps only their
  // alpha, four to a word.
  static constexpr int kBitsX = 11, kBitsY = 10, kBitsLongueur = 10;
  QImage image_;
  int dx_ = 0;
  int dy_ = 0;
  int largeur_ = 0;
  int hauteur_ = 0;
  bool noire_ = false;
  bool grande_ = false;  // beyond what a header holds: drawn by the painter
  std::vector<std::uint32_t> runs_;
};

// Stamps vignettes onto the image a painter draws on, clipped to the image.
// Writes the pixels itself when the painter would only blend them (no
// transform, clip, opacity or other composition, RGB32 or premultiplied
// ARGB32 image); otherwise asks the painter.
class Tampon {
 public:
  Tampon(QPainter& painter, QImage& image);
  ~Tampon();
  Tampon(const Tampon&) = delete;
  Tampon& operator=(const Tampon&) = delete;
  // The vignette's anchor at (x, y). The vignette must live until finir().
  void poser(const Vignette& v, int x, int y);
  // Blends what was posed, in order; the painter may be used again after.
  void finir();

 private:
  struct Pose {
    const Vignette* v;
    int x;
    int y;
  };
  // Blends the runs of `pose` on row `ly` from `run`; returns the next run.
  const std::uint32_t* dessiner_ligne(const Pose& pose, const std::uint32_t* run, int ly) const;
  std::vector<Pose> poses_;
  QPainter& painter_;
  std::uint32_t* pixels_ = nullptr;  // null: through the painter
  qsizetype ligne_ = 0;              // pixels per scan line
  int largeur_ = 0;
  int hauteur_ = 0;
  bool avx2_ = false;
};

// Mark icons, loaded once per file: transparent on white, 16 x 16, centred on
// the mark; target icons turned to their course, kept per whole degree.
class IconesMarques {
 public:
  explicit IconesMarques(std::filesystem::path dossier_donnees) : dossier_(std::move(dossier_donnees)) {}
  const QImage& icone(const std::string& fichier);
  // The icon centred on its anchor, turned clockwise by `cap` degrees (taken
  // modulo 360) around its centre; not turned when `cap` is negative.
  const Vignette& vignette(const std::string& fichier, int cap);

 private:
  struct Entree {
    QImage image;
    Vignette droite;
    std::vector<Vignette> tournees;  // by whole degree, built on first use
  };
  Entree& entree(const std::string& fichier);
  QImage charger_icone(const std::string& fichier) const;
  std::filesystem::path dossier_;
  std::unordered_map<std::string, Entree> entrees_;
  // Marks mostly share a few icons: the last one asked is found without a lookup.
  std::string dernier_nom_;
  Entree* derniere_ = nullptr;
};

// Mark names rendered once into small transparent pictures, kept from one
// refresh to the next: laying a text out and rasterising it costs far more
// than copying its picture, and the same names come back every cycle.
class NomsMarques {
 public:
  // At the start of each refresh: drops the pictures of another font.
  void police(const QFont& police);
  // The name in the current font, black, its top-left corner at (8, -20)
  // from the mark; `rang` is the mark's rank in the refresh. Valid until the
  // next call of police().
  const Vignette& vignette(std::size_t rang, const std::string& nom);
  const Vignette& vignette(const std::string& nom);

 private:
  struct Rang {
    std::string nom;
    const Vignette* vignette = nullptr;
  };
  std::unordered_map<std::string, Vignette> vignettes_;
  std::vector<Rang> rangs_;
  QFont police_;
};

// The view pixels of the marks of the last refresh, by rank: a mark that
// has not moved on a view that has not changed keeps its pixel, which saves
// the projection of every mark at every refresh.
class PixelsMarques {
 public:
  // At the start of each refresh: forgets the pixels when the view changed.
  void vue(const t_carte& carte);
  // geo_vers_pixel(position, true) for the mark of rank `rang`.
  PixelVue pixel(std::size_t rang, const t_carte& carte, const shared::t_position& position);

 private:
  struct Vue {
    std::string nom, fichier;
    int codage = 0, largeur = 0, hauteur = 0, offset_x = 0, offset_y = 0, vue_largeur = 0, vue_hauteur = 0,
        niveau_zoom = 0;
    double corr_lat = 0, corr_long = 0, x_gauche = 0, x_droite = 0, y_haut = 0, y_bas = 0;
    bool operator==(const Vue&) const = default;
  };
  struct Pixel {
    shared::t_position position;
    PixelVue pixel;
    bool connu = false;
  };
  Vue vue_;
  bool gardes_ = false;  // a satellite picture's conversion is never kept
  std::vector<Pixel> pixels_;
};

// Draws the marks of the ticked layers that are in view, and the active
// waypoint wherever it is; fills `dessinees` for the hit test.
void dessiner_marques(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif,
                      IconesMarques& icones, NomsMarques& noms, PixelsMarques& pixels,
                      std::vector<MarqueDessinee>& dessinees);

// The active waypoint's leg from the ship (pen blue, width 2) and its
// off-screen state.
InfoWp dessiner_wp_actif(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif);

}  // namespace corvel::alvo::charts
