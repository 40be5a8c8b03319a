#pragma once
// `t_carte_courant`: the magnifier's own chart object (the raster chart
// object on its own catalogue), its own five-picture cache, and its picture
// drawn around a centre.
#include <QImage>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "alvo/charts/cache_images.hpp"
#include "alvo/charts/carte.hpp"
#include "alvo/loupe/choix_loupe.hpp"

namespace corvel::alvo::loupe {

struct t_carte_courant {
  charts::t_carte carte;
  int sorte = 0;              // 0 detail charts, 1 stream charts
  double ecart_courant = 0;   // span of the chart shown
  double ecart_mini = 0;      // span of the most detailed chart found
  charts::CacheImages cache;
  int slot = -1;
};

// What a redraw did.
struct Rendu {
  bool change = false;       // another picture was loaded
  bool pas_de_carte = false; // "Pas de carte": the picture file is missing
  bool rien_ici = false;     // no page of the stream table at the centre
  std::string nom;
};

struct Centre {
  shared::t_position position;
  std::optional<shared::t_position> navire;  // drawn when in view
};

// Chooses the chart for `mode` from `fiches` (a kind 0 catalogue without a
// candidate gives the world map `monde`), loads it when its picture differs
// from the one shown, centres it and draws it into `image` (its size is the
// view's). `plus_large`: the zoom bar's +1 (one chart less detailed).
// `sablier`, when given, wraps the decoding of a new picture (the hour-glass).
Rendu redessiner(t_carte_courant& c, const std::vector<charts::FicheCarte>& fiches,
                 const std::optional<charts::FicheCarte>& monde, ModeLoupe mode, bool plus_large,
                 const Centre& centre, const std::filesystem::path& dossier, const QImage& icone_navire,
                 QImage& image, const std::function<void(const std::function<void()>&)>& sablier = {});

}  // namespace corvel::alvo::loupe
