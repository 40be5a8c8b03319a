#pragma once
// The history track: the ship's positions of a readings table, a readings
// archive or the logbook, within an interval and no closer to each other
// than the minimum spacing, with their record numbers for the details
// window and their time labels.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "alvo/track/intervalle.hpp"
#include "shared/types.hpp"

namespace corvel::alvo::track {

// The choice "Visualiser les relevés".
enum class SourceTrace { Aucun, RelevesEnCours, Archive, Journal };

// The record source type the details window reads a point from: 1 the
// readings table, 2 the archive named in the readings window, 3 the logbook;
// 0 for no source.
int type_source(SourceTrace s);

inline constexpr double kEspacementDefaut = 0.5;  // nautical miles, "0,50"
// Points kept for the hit test of a click on the chart.
inline constexpr std::size_t kPointsTouchables = 5000;

// The spacing text of the readings window ("0,50"; a point is accepted):
// nothing when it is not a number or is negative.
std::optional<double> lire_espacement(std::string_view texte);

struct RequeteHistorique {
  std::filesystem::path table;
  std::string navire;  // "Identification"
  Intervalle intervalle;
  double espacement = kEspacementDefaut;
};

struct PointHistorique {
  shared::t_position position;
  shared::DateTime date;
  int numero = 0;  // 1-based position in the whole table, other ships included
};

// The retained points in table order: the ship's first record at or after
// the start, then each following record up to the end bound that lies at
// least the spacing from the last retained one. A missing table, or one
// without the fields read, gives no point; a damaged table raises
// platform::TableError.
std::vector<PointHistorique> lire_trace_historique(const RequeteHistorique& r);

// "dd/mm hh:mm".
std::string etiquette_date(shared::DateTime d);

// A time span of the analysis window; a segment ending inside it is red.
using Periode = std::pair<shared::DateTime, shared::DateTime>;
bool dans_periode(shared::DateTime d, const std::optional<Periode>& p);

// A retained point as drawn, for the hit test.
struct PointDessine {
  int x = 0;
  int y = 0;
  int numero = 0;
};

// The record number of the first drawn point less than 10 pixels away on
// both axes, or nothing.
std::optional<int> point_touche(const std::vector<PointDessine>& points, int x, int y);

}  // namespace corvel::alvo::track
