#include "alvo/charts/dessins.hpp"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <cmath>
#include <numbers>

#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "platform/paths.hpp"
#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::charts {

namespace {

constexpr int kTailleIcone = 16;
constexpr int kLongueurNom = 20;
constexpr int kBorne = 4000;

QString texte(const std::string& s) { return QString::fromStdString(s); }

// Text whose top-left corner is at (x, y), as the canvas writes it.
void ecrire(QPainter& p, int x, int y, const QString& t, bool fond, const QColor& couleur_fond = {}) {
  const QFontMetrics m(p.font());
  const QRect r(x, y, m.horizontalAdvance(t) + 2, m.height());
  if (fond) p.fillRect(r, couleur_fond);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, t);
}

}  // namespace

void dessiner_navire(ContexteCalque& c) {
  if (!c.navire.connu) return;
  const PixelVue v = c.carte.geo_vers_pixel(c.navire.position, true);
  const double cap = c.navire.fond.direction * std::numbers::pi / 180.0;
  const double sx = std::sin(cap), sy = -std::cos(cap);
  auto point = [&](double avant, double travers) {
    return QPoint(static_cast<int>(std::lround(v.x + avant * sx - travers * sy)),
                  static_cast<int>(std::lround(v.y + avant * sy + travers * sx)));
  };
  QPainter& p = c.painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (c.options.route_fond && c.navire.fond.longueur > 0.0) {
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawLine(QPoint(v.x, v.y), point(40.0 + 6.0 * c.navire.fond.longueur, 0.0));
  }
  if (c.options.route_surface && c.navire.surface.longueur > 0.0) {
    const double h = c.navire.surface.direction * std::numbers::pi / 180.0;
    const int l = static_cast<int>(40.0 + 6.0 * c.navire.surface.longueur);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(QPoint(v.x, v.y), QPoint(v.x + static_cast<int>(std::lround(l * std::sin(h))),
                                        v.y - static_cast<int>(std::lround(l * std::cos(h)))));
  }
  QPolygon coque;
  coque << point(12, 0) << point(-8, 7) << point(-4, 0) << point(-8, -7);
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(QColor(255, 0, 0));
  p.drawPolygon(coque);
  p.fillRect(QRect(v.x - 2, v.y - 2, 5, 5), QColor(255, 0, 0));
  if (c.options.nom_navire && !c.navire.nom.empty()) {
    p.setPen(QColor(0, 0, 0));
    ecrire(p, v.x + 12, v.y + 8, texte(c.navire.nom), false);
  }
  p.restore();
}

void dessiner_bandeau_echelle(ContexteCalque& c) {
  QPainter& p = c.painter;
  p.save();
  if (c.carte.niveau_zoom != 0) {
    QString bandeau;
    for (int i = 0; i < 12; ++i) bandeau += QStringLiteral("ZOOM IMAGE - ");
    bandeau += QStringLiteral("ZOOM IMAGE ");
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    ecrire(p, 0, 0, bandeau, true, QColor(255, 0, 0));
  }
  const int w = c.image.width();
  const int h = c.image.height();
  if (c.options.echelle && h > 160) {
    const int x = w - 8;
    const shared::t_position haut = c.carte.pixel_vers_geo(x, 60);
    const shared::t_position bas = c.carte.pixel_vers_geo(x, h - 100);
    const DistanceCap dc = distance_et_cap(haut, bas, c.carte);
    const double d = shared::round_decimals(dc.distance, 1);
    const shared::t_position fin = shared::estime(haut, {d, static_cast<double>(dc.cap)});
    const PixelVue pf = c.carte.geo_vers_pixel(fin, true);
    p.setPen(QPen(QColor(255, 255, 0), 4));
    p.drawLine(QPoint(x, 60), QPoint(x, pf.y));
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    ecrire(p, x - 72, pf.y + 5, texte(shared::format_fixed_width(d, 9, 1) + " nm"), true,
           QColor(255, 255, 0));
  }
  p.restore();
}

void cadres_cartes(const t_carte& carte, const std::vector<FicheCarte>& fiches, QPainter& p) {
  p.save();
  p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine));
  p.setBrush(Qt::NoBrush);
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  for (const auto& fiche : fiches) {
    const PixelVue a = carte.geo_vers_pixel({fiche.haut_lat, fiche.haut_long}, true);
    const PixelVue b = carte.geo_vers_pixel({fiche.bas_lat, fiche.bas_long}, true);
    if (!a.dans_vue || !b.dans_vue) continue;
    const int largeur = b.x - a.x;
    const int hauteur = b.y - a.y;
    if (largeur > 5 && hauteur > 5) {
      p.drawRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)));
      if (largeur > 20) ecrire(p, a.x, a.y, texte(fiche.nom), false);
    }
  }
  p.restore();
}

const QImage& IconesMarques::icone(const std::string& fichier) {
  auto it = icones_.find(fichier);
  if (it != icones_.end()) return it->second;
  std::string nom = fichier;
  std::filesystem::path chemin;
  if (!nom.empty() && nom.front() == '/') {
    chemin = nom;
  } else {
    if (!nom.empty() && nom.front() == '.') nom.erase(0, 1);
    chemin = platform::resolve_path(dossier_, nom);
  }
  QImage image(QString::fromStdString(chemin.string()));
  if (image.isNull()) {
    // A missing icon still shows where the mark is.
    image = QImage(kTailleIcone, kTailleIcone, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(255, 128, 0));
    p.drawEllipse(QRect(3, 3, 10, 10));
  } else {
    image = image.scaled(kTailleIcone, kTailleIcone).convertToFormat(QImage::Format_ARGB32);
    const QImage masque = image.createMaskFromColor(QColor(255, 255, 255).rgb(), Qt::MaskOutColor);
    image.setAlphaChannel(masque.convertToFormat(QImage::Format_Grayscale8));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return icones_.emplace(fichier, std::move(image)).first->second;
}

void dessiner_marques(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif,
                      IconesMarques& icones, NomsMarques& noms, std::vector<MarqueDessinee>& dessinees) {
  dessinees.clear();
  QPainter& p = c.painter;
  p.save();
  p.setPen(QColor(0, 0, 0));
  for (const auto& m : marques) {
    const bool calque_coche = m.calque >= 1 && m.calque <= 10 && c.options.calques[static_cast<std::size_t>(m.calque - 1)];
    const bool actif = !wp_actif.empty() && m.nom == wp_actif;
    if (!calque_coche && !actif) continue;
    const PixelVue v = c.carte.geo_vers_pixel(m.position, true);
    if (!v.dans_vue && !actif) continue;
    if (!c.navire.nom.empty() && m.nom == c.navire.nom) continue;
    dessinees.push_back({v.x, v.y, m.nom.substr(0, kLongueurNom)});
    p.drawImage(QPoint(v.x - kTailleIcone / 2, v.y - kTailleIcone / 2), icones.icone(m.icone));
    if (m.calque != 8 || m.nom == c.options.legende_ais) {
      p.drawImage(QPoint(v.x + 8, v.y - 20), noms.image(m.nom, p.font()));  // from its top-left corner
    }
  }
  p.restore();
}

const QImage& NomsMarques::image(const std::string& nom, const QFont& police) {
  if (police != police_) {
    images_.clear();
    police_ = police;
  }
  auto it = images_.find(nom);
  if (it != images_.end()) return it->second;
  if (images_.size() >= 5000) images_.clear();  // names of marks long gone
  const QString t = QString::fromStdString(nom);
  const QFontMetrics fm(police);
  QImage img(std::max(1, fm.horizontalAdvance(t) + 2), std::max(1, fm.height()),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter q(&img);
    q.setFont(police);
    q.setPen(QColor(0, 0, 0));
    q.drawText(QPoint(0, fm.ascent()), t);
  }
  return images_.emplace(nom, std::move(img)).first->second;
}

InfoWp dessiner_wp_actif(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif) {
  InfoWp info;
  if (wp_actif.empty() || !c.options.premier_onglet) return info;
  const MarqueCarte* wp = nullptr;
  for (const auto& m : marques) {
    if (m.nom == wp_actif) {
      wp = &m;
      break;
    }
  }
  if (wp == nullptr) return info;
  info.actif = true;
  info.position = wp->position;
  const PixelVue v = c.carte.geo_vers_pixel(wp->position, false);
  const int w = c.image.width();
  const int h = c.image.height();
  info.hors_ecran = v.x < 0 || v.y < 0 || v.x > w - 105 || v.y > h - 75;
  if (!c.navire.connu) return info;
  const DistanceCap dc = distance_et_cap(c.navire.position, wp->position, c.carte);
  info.distance = dc.distance;
  info.cap = dc.cap;
  if (std::abs(v.x) <= kBorne && std::abs(v.y) <= kBorne) {
    c.painter.save();
    c.painter.setPen(QPen(QColor(0, 0, 255), 2));
    ligne_orthodromique(c.carte, c.navire.position, wp->position, c.painter);
    c.painter.restore();
  }
  return info;
}

}  // namespace corvel::alvo::charts
