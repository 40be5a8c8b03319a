#pragma once
// The own ship on the chart picture: icon, course line, wind indicator and
// data labels.
#include <QColor>
#include <QPainter>
#include <QPoint>
#include <QString>

#include <filesystem>
#include <optional>

#include "alvo/ownship/navire.hpp"

namespace corvel::alvo::ownship {

struct OptionsDessinNavire {
  bool gps_valide = false;     // the GPS-valid light of the instrument panel is shown
  bool mode_flotte = false;
  bool vent = false;           // ship menu "Vent "
  bool simulation = false;     // "Simulation active"
  bool nom = false;            // ship menu "Nom"
  bool route_fond = false;     // ship menu "Route fond"
  bool route_surface = false;  // ship menu "Route surface"
  QColor couleur_trace = Qt::red;
};

struct ResultatDessinNavire {
  bool visible = false;
  QString icone;           // the icon file used (relative to the data directory)
  QString texte_position;  // latitude + " " + longitude, for the position box
};

// Draws the ship at `pixel` (nothing but the position text when the ship is
// out of view). A missing icon file draws a plain marker instead.
ResultatDessinNavire dessiner_navire(QPainter& p, const t_navire& navire, std::optional<QPoint> pixel,
                                     const OptionsDessinNavire& options,
                                     const std::filesystem::path& dossier_donnees);

}  // namespace corvel::alvo::ownship
