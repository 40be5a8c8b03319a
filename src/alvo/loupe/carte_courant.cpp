/*
 * Draws the magnifier's chart picture. It picks a chart for the centre and loads its picture into
 * the cache only when the chosen file changes or no slot is held. It then offsets the view so the
 * centre falls in the image's middle and paints the ship icon. The t_carte_courant carries state
 * between redraws; each failure writes a message into the image and sets flags in Rendu.
 */
#include "alvo/loupe/carte_courant.hpp"

#include <QPainter>

namespace corvel::alvo::loupe {

namespace {

// Writes the message in the image's top band, 20 pixels high.
void texte(QImage& image, const QString& t) {
  QPainter p(&image);
  p.setPen(Qt::black);
  p.drawText(QRect(0, 0, image.width(), 20), Qt::AlignLeft | Qt::AlignTop, t);
}

}  // namespace

Rendu redessiner(t_carte_courant& c, const std::vector<charts::FicheCarte>& fiches,
                 const std::optional<charts::FicheCarte>& monde, ModeLoupe mode, bool plus_large,
                 const Centre& centre, const std::filesystem::path& dossier, const QImage& icone, QImage& image,
                 const std::function<void(const std::function<void()>&)>& sablier) {
  Rendu r;
  image.fill(Qt::white);
  int i = -1;
  if (plus_large) {
    // Looks for the next chart wider than the one shown, whose span is ecart_courant.
    i = choisir_moins_detaille(fiches, centre.position, c.ecart_courant);
    // Already the least detailed: the chart shown stays.
    for (int k = 0; i < 0 && k < static_cast<int>(fiches.size()); ++k)
      if (fiches[k].fichier == c.carte.fichier) i = k;
  }
  // When no wider chart is wanted or found, takes the most detailed chart for the mode.
  if (i < 0) i = choisir_detail(fiches, centre.position, mode);
  std::optional<charts::FicheCarte> fiche;
  if (i >= 0) {
    fiche = fiches[i];
    // The most detailed span is recorded only on a normal redraw, not when zooming out.
    if (!plus_large) c.ecart_mini = fiche->ecart();
  } else if (c.sorte == 0 && monde) {
    fiche = monde;
  }
  if (!fiche) {
    r.rien_ici = true;
    texte(image, QStringLiteral("Pas d'atlas des courants ici"));
    // Forgetting the chart and the slot makes the next redraw that finds a chart load it again.
    c.carte = {};
    c.slot = -1;
    return r;
  }
  r.nom = fiche->nom;
  if (fiche->fichier != c.carte.fichier || c.slot < 0) {
    // The new chart takes over the sat pointer of the one shown.
    const auto* sat = c.carte.sat;
    charts::t_carte nouvelle;
    nouvelle.sat = sat;
    if (!nouvelle.charger(*fiche)) {
      r.pas_de_carte = true;
      texte(image, QStringLiteral("Pas de carte"));
      return r;
    }
    try {
      const auto prendre = [&] {
        c.slot = c.cache.prendre(nouvelle.fichier, charts::chemin_image(dossier, nouvelle.fichier), nouvelle.codage);
      };
      if (sablier) sablier(prendre);
      else prendre();
    } catch (const charts::ErreurImage&) {
      // The chart is kept but the slot is cleared, so the c.slot < 0 test makes the next redraw
      // try the picture again.
      c.slot = -1;
      c.carte = nouvelle;
      r.pas_de_carte = true;
      texte(image, QStringLiteral("Pas de carte"));
      return r;
    }
    c.carte = nouvelle;
    r.change = true;
  }
  c.ecart_courant = fiche->ecart();
  // Centred on the centre: the view origin follows it.
  c.carte.vue_largeur = image.width();
  c.carte.vue_hauteur = image.height();
  c.carte.offset_x = 0;
  c.carte.offset_y = 0;
  try {
    const auto p = c.carte.geo_vers_pixel(centre.position, false);
    // Example: the centre at pixel (1000, 800) in a 300×400 view gives offset (850, 600), so the
    // picture is drawn at (-850, -600).
    c.carte.offset_x = p.x - image.width() / 2;
    c.carte.offset_y = p.y - image.height() / 2;
    QPainter painter(&image);
    painter.drawImage(QPoint(-c.carte.offset_x, -c.carte.offset_y), c.cache.image(c.slot));
    if (centre.navire) {
      const auto n = c.carte.geo_vers_pixel(*centre.navire, true);
      if (n.x >= 0 && n.y >= 0 && n.x < image.width() && n.y < image.height() && !icone.isNull())
        painter.drawImage(QPoint(n.x - 7, n.y - 7), icone.scaled(16, 16));
    }
  } catch (const std::exception&) {
    // The message is drawn over whatever had already been painted.
    r.pas_de_carte = true;
    texte(image, QStringLiteral("Pas de carte"));
  }
  return r;
}

}  // namespace corvel::alvo::loupe
