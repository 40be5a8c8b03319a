#pragma once
// One S-57 feature object as the engine keeps it: class, identity, attribute
// values as the cell holds them, and its geometry on the engine's plane.
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <cstdint>
#include <string>
#include <vector>

namespace corvel::chartengine {

enum class Primitive : std::uint8_t { point = 1, ligne = 2, surface = 3, aucune = 255 };

// An attribute value in the cell's own coding: enumerations and lists stay as
// their codes, the S-57 tables turn them into texts when asked.
struct ValeurAttribut {
  enum class Genre : std::uint8_t { entier, reel, texte, liste };
  std::string acronyme;
  Genre genre = Genre::texte;
  long long entier = 0;
  double reel = 0.0;
  std::string texte;
  std::vector<std::string> elements;
};

struct ObjetCarte {
  std::string classe;  // S-57 acronym, "BOYLAT"
  int objl = 0;        // S-57 class code
  std::string lnam;
  Primitive primitive = Primitive::aucune;
  std::vector<ValeurAttribut> attributs;  // in the cell's field order
  std::vector<std::string> lnam_refs;
  std::vector<int> ffpt_rind;
  // Geometry in Mercator metres (x east, y north).
  std::vector<QPointF> points;
  std::vector<QPolygonF> lignes;  // lines, or the rings of an area
  QPainterPath chemin;            // areas only, odd-even fill
  QRectF boite;
  double profondeur = 0.0;        // soundings (ADD_SOUNDG_DEPTH)
  long long scamin = 0;           // 0: no minimum scale
  int couche = -1;                // index of the layer switch, -1: none

  const ValeurAttribut* attribut(std::string_view acronyme) const;
  // Whole list/integer value of an attribute as integers ("COLOUR" -> {3}).
  std::vector<int> codes(std::string_view acronyme) const;
  double reel(std::string_view acronyme, double defaut) const;
  bool contient(const QPointF& p) const;  // areas: odd-even rule over the rings
};

}  // namespace corvel::chartengine
