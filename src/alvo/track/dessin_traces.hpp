#pragma once
// Both tracks as the chart view draws them: the recent track behind the
// ship, and the history track with its labels, its segments inside the
// analysed span in red and, unless it comes from an archive, its last
// segment to the ship.
#include <optional>
#include <vector>

#include <QColor>

#include "alvo/charts/calques.hpp"
#include "alvo/track/trace_historique.hpp"
#include "alvo/track/trace_recente.hpp"

namespace corvel::alvo::track {

inline const QColor kCouleurTrace{0, 127, 0};
inline const QColor kCouleurHistorique{0, 0, 160};
inline const QColor kCouleurAnalyse{255, 0, 0};

// Polyline through the points (pen width 2), then a segment from the last
// one to the ship when the ship is in the view.
void dessiner_trace_recente(charts::ContexteCalque& c, const TraceRecente& trace);

struct OptionsHistorique {
  bool etiquette_premier = false;  // the logbook, or fleet mode
  bool etiquettes_toutes = false;  // fleet mode: every point, 6 pixels right and below
  bool segment_navire = true;      // not for an archive
  std::optional<Periode> analyse;  // the analysis window's span
};

// Draws the points and returns the first kPointsTouchables of them as drawn.
std::vector<PointDessine> dessiner_trace_historique(charts::ContexteCalque& c,
                                                    const std::vector<PointHistorique>& points,
                                                    const OptionsHistorique& o);

}  // namespace corvel::alvo::track
