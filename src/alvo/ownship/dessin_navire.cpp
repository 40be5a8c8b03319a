#include "alvo/ownship/dessin_navire.hpp"

#include <QFont>
#include <QImage>

#include <cmath>
#include <vector>

#include "alvo/ownship/icone_navire.hpp"
#include "platform/paths.hpp"
#include "shared/conversion.hpp"
#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/qt/fleche_vent.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::ownship {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

QImage charger(const std::filesystem::path& dossier, const std::string& relatif) {
  QImage image(QString::fromStdString(platform::resolve_path(dossier, relatif).string()));
  if (image.isNull()) return image;
  // White is the transparent colour of the suite's small pictures.
  image = image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) image.setPixel(x, y, 0);
  return image;
}

void boite_vent(QPainter& p, QPoint coin, const t_navire& n, bool simulation) {
  const int lignes = simulation ? 1 : 2;
  p.fillRect(QRect(coin, QSize(130, 16 * lignes)), Qt::white);
  QFont f = p.font();
  f.setPointSize(8);
  f.setBold(false);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(coin + QPoint(2, 12), QStringLiteral("Vent réel:      °         Knts"));
  if (!simulation) p.drawText(coin + QPoint(2, 28), QStringLiteral("Apparent:      °         Knts"));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::red);
  p.drawText(coin + QPoint(57 - 40, 12), q(shared::format_fixed_width(n.vent_reel.direction, 3, 0)));
  p.drawText(coin + QPoint(86 - 40, 12), q(shared::format_fixed_width(n.vent_reel.longueur, 5, 1)));
  if (!simulation) {
    p.setPen(Qt::blue);
    p.drawText(coin + QPoint(57 - 40, 28), q(shared::format_fixed_width(n.vent_apparent.direction, 3, 0)));
    p.drawText(coin + QPoint(86 - 40, 28), q(shared::format_fixed_width(n.vent_apparent.longueur, 5, 1)));
  }
}

}  // namespace

ResultatDessinNavire dessiner_navire(QPainter& p, const t_navire& navire, std::optional<QPoint> pixel,
                                     const OptionsDessinNavire& o, const std::filesystem::path& dossier) {
  ResultatDessinNavire r;
  const auto textes = shared::position_vers_textes(navire.position.latitude, navire.position.longitude);
  r.texte_position = q(textes.latitude + " " + textes.longitude);
  if (!pixel) return r;
  r.visible = true;
  const int x = pixel->x();
  const int y = pixel->y();

  std::string icone;
  QColor couleur;
  if (o.gps_valide) {
    icone = "\\bd\\navact.bmp";
    couleur = QColor(0, 0x80, 0);
  } else {
    icone = o.mode_flotte ? icone_navire(dossier, navire.nom, 0) : "\\bd\\navnac.bmp";
    couleur = Qt::red;
  }
  r.icone = q(icone);
  const QImage image = charger(dossier, icone);
  if (image.isNull()) {
    p.setPen(QPen(couleur, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRect(x - 7, y - 7, 16, 16));
  } else {
    p.drawImage(QRect(x - 7, y - 7, 16, 16), image, QRect(0, 0, std::min(16, image.width()), std::min(16, image.height())));
  }

  // Course line, 20 pixels along the course over ground.
  const auto v = shared::vecteur_ecran(20, 0, 360, navire.fond.direction);
  p.setPen(QPen(couleur, 3));
  p.drawLine(QPoint(x + 1, y + 1), QPoint(x + 1 - v.dx, y + 1 + v.dy));

  if (o.vent) {
    QImage indicateur = charger(dossier, "\\bd\\vent.bmp");
    if (indicateur.isNull()) {
      indicateur = QImage(40, 40, QImage::Format_ARGB32);
      indicateur.fill(Qt::transparent);
    }
    const auto w = shared::vecteur_ecran(20, 0, 360, navire.vent_reel.direction);
    shared::fleche_vent(indicateur, QPoint(20, 20), QPoint(20 - w.dx, 20 + w.dy), false,
                        static_cast<int>(shared::round_half_even_int(navire.vent_reel.longueur)), 2);
    const QPoint coin(x - 20, y - 60);
    p.drawImage(coin, indicateur);
    if (navire.etiquette_vent) boite_vent(p, coin + QPoint(40, 20), navire, o.simulation);
  }

  // Data labels beside the icon, one 16-pixel line each.
  std::vector<std::pair<QString, QColor>> lignes;
  auto ligne = [&](const QString& libelle, const std::string& valeur) {
    lignes.push_back({libelle, Qt::black});
    lignes.back().first += QStringLiteral("\t") + q(valeur);
  };
  if (o.nom) lignes.push_back({q(navire.nom), o.couleur_trace});
  if (o.route_fond) {
    ligne(QStringLiteral("Cap fond "), shared::format_fixed_width(navire.fond.direction, 3, 0) + "°");
    ligne(QStringLiteral("Vit   fond   "), shared::format_fixed_width(navire.fond.longueur, 4, 1));
  }
  if (o.route_surface) {
    ligne(QStringLiteral("Cap surf   "), shared::format_fixed_width(navire.surface.direction, 3, 0) + "°");
    ligne(QStringLiteral("Vit   surf   "), shared::format_fixed_width(navire.surface.longueur, 4, 1));
  }
  QFont f = p.font();
  f.setPointSize(8);
  f.setBold(false);
  p.setFont(f);
  int ligne_y = y - 7 + 12;
  for (const auto& [texte, c] : lignes) {
    p.setPen(c);
    const auto parts = texte.split(QLatin1Char('\t'));
    p.drawText(QPoint(x - 7 + 16, ligne_y), parts[0]);
    if (parts.size() > 1) p.drawText(QPoint(x - 7 + 71, ligne_y), parts[1]);
    ligne_y += 16;
  }
  return r;
}

}  // namespace corvel::alvo::ownship
