#include "alvo/charts/vue_carte.hpp"

#include <cstring>

#include <QPainter>

#include "alvo/charts/conversion_sat.hpp"
#include "alvo/charts/schemas.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::charts {

bool charger_carte(t_carte& carte, const std::vector<FicheCarte>& fiches, const std::string& nom) {
  const auto fiche = chercher_fiche(fiches, nom);
  if (!fiche) return false;
  return carte.charger(*fiche);
}

VueCarte::VueCarte(std::filesystem::path dossier_donnees, Informateur informateur)
    : dossier_(std::move(dossier_donnees)), informer_(std::move(informateur)), icones_(dossier_) {}

void VueCarte::set_taille_vue(int largeur, int hauteur) {
  carte_.vue_largeur = largeur;
  carte_.vue_hauteur = hauteur;
  image_ = QImage(std::max(largeur, 1), std::max(hauteur, 1), QImage::Format_RGB32);
  image_.fill(brosse);
  propre_ = image_;
}

void VueCarte::ajouter_calque(Etape etape, Calque calque) {
  calques_.at(static_cast<std::size_t>(etape)).push_back(std::move(calque));
}

void VueCarte::changer_carte(const t_carte& nouvelle) {
  t_carte candidate = nouvelle;
  candidate.vue_largeur = carte_.vue_largeur;
  candidate.vue_hauteur = carte_.vue_hauteur;
  if (candidate.codage < 0) {
    // A satellite picture is only usable with its calibration: check it now
    // rather than fail in the middle of every overlay.
    if (candidate.sat == nullptr || !candidate.sat->calibration(candidate.nom)) {
      throw ErreurCarte("Carte satellite " + candidate.nom + " sans calibration dans cartesat.db");
    }
    (void)candidate.pixel_vers_geo(0, 0);  // throws ErreurConversionSat
  }
  const int slot = cache_.prendre(candidate.fichier, chemin_image(dossier_, candidate.fichier), candidate.codage);
  carte_ = candidate;
  slot_ = slot;
  afficher_carte(false);
  if (annonce_carte) annonce_carte(carte_.nom);
}

void VueCarte::afficher_carte(bool recharger) {
  if (recharger && carte_.valide()) {
    slot_ = cache_.prendre(carte_.fichier, chemin_image(dossier_, carte_.fichier), carte_.codage);
    if (annonce_carte) annonce_carte(carte_.nom);
  }
  if (slot_ < 0 || cache_.image(slot_).isNull()) {
    if (informer_) informer_(kMsgCarteParDefaut);
    if (fermer) fermer();
    return;
  }
  copier_image();
  propre_ = image_.copy();
}

void VueCarte::copier_image() {
  const QImage& photo = cache_.image(slot_);
  const int w = image_.width();
  const int h = image_.height();
  image_.fill(brosse);
  QPainter p(&image_);
  if (carte_.niveau_zoom != 0) {
    // The original picture magnified, placed by its WGS84 top-left corner.
    const PixelVue coin = carte_.geo_vers_pixel(carte_.coin_hg_wgs84, false);
    const int d = 2 * carte_.niveau_zoom;
    int sx = 0, sw = 0, dx = 0, sy = 0, sh = 0, dy = 0;
    if (coin.x < 0) {
      sx = -coin.x / d;
      sw = w / d;
      dx = 0;
    } else {
      dx = coin.x;
      sx = 0;
      sw = (w - coin.x) / d;
    }
    if (coin.y < 0) {
      sy = -coin.y / d;
      sh = h / d;
      dy = 0;
    } else {
      dy = coin.y;
      sy = 0;
      sh = (h - coin.y) / d;
    }
    // Only the part of the source that lies on the picture is copied, so
    // that the brush colour stays where there is no picture.
    const QRect source(sx, sy, sw, sh);
    const QRect utile = source.intersected(photo.rect());
    if (!utile.isEmpty() && sw > 0 && sh > 0) {
      const QRect cible(dx + (utile.x() - sx) * d, dy + (utile.y() - sy) * d, utile.width() * d,
                        utile.height() * d);
      p.drawImage(cible, photo, utile);
    }
    return;
  }
  const QRect source(carte_.offset_x, carte_.offset_y, w, h);
  const QRect utile = source.intersected(photo.rect());
  if (!utile.isEmpty()) {
    p.drawImage(QPoint(utile.x() - carte_.offset_x, utile.y() - carte_.offset_y), photo, utile);
  }
}

void VueCarte::centrer_sur(const shared::t_position& pos) {
  const PixelVue p = carte_.geo_vers_pixel(pos, false);
  carte_.offset_x += p.x - carte_.vue_largeur / 2;
  carte_.offset_y += p.y - carte_.vue_hauteur / 2;
  afficher_carte(false);
  carte_.redessiner = true;
}

void VueCarte::deplacer_origine(int dx, int dy) {
  carte_.offset_x += dx;
  carte_.offset_y += dy;
  afficher_carte(false);
  carte_.redessiner = true;
  trace_navire();
}

bool VueCarte::en_vue_poursuite(const shared::t_position& pos) const {
  const PixelVue p = carte_.geo_vers_pixel(pos, false);
  const int marge = options.limit_poursuite;
  return p.x >= marge && p.y >= marge && p.x <= image_.width() - marge && p.y <= image_.height() - marge;
}

void VueCarte::rafraichir_carte() {
  // Restored in place: a fresh 6 MB picture at every cycle costs more in
  // allocation and page faults than the copy itself.
  if (image_.size() == propre_.size() && image_.format() == propre_.format() && image_.isDetached()) {
    std::memcpy(image_.bits(), propre_.constBits(), static_cast<std::size_t>(propre_.sizeInBytes()));
  } else {
    image_ = propre_.copy();
  }
  trace_navire();
}

void VueCarte::trace_navire() {
  if (!carte_.charge()) return;
  QPainter p(&image_);
  ContexteCalque c{p, image_, carte_, navire, options};
  auto crochets = [&](Etape e) {
    for (auto& calque : calques_[static_cast<std::size_t>(e)]) calque(c);
  };
  for (int i = 0; i < kNombreEtapes; ++i) {
    const auto e = static_cast<Etape>(i);
    switch (e) {
      case Etape::Navire:
        if (dessin_navire) dessin_navire(c);
        break;
      case Etape::Marques:
        tampon_marques_.clear();
        if (marques != nullptr) marques->marques(tampon_marques_);
        dessiner_marques(c, tampon_marques_, wp_actif, icones_, noms_, pixels_marques_, dessinees_);
        break;
      case Etape::WpActif:
        info_wp_ = dessiner_wp_actif(c, tampon_marques_, wp_actif);
        break;
      case Etape::Cadres:
        if (options.frontieres) {
          try {
            cadres_cartes(carte_, lire_catalogue(platform::resolve_path(dossier_, kFichierCartes)), p);
          } catch (const ErreurCatalogue&) {
            // No catalogue, no outlines: the chart itself stays usable.
          }
        }
        break;
      case Etape::Bandeau:
        dessiner_bandeau_echelle(c);
        break;
      default:
        break;
    }
    crochets(e);
  }
  carte_.redessiner = false;
}

}  // namespace corvel::alvo::charts
