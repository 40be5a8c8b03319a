/*
 * Answers queries on one chart object: it finds an attribute by acronym, reads that attribute's
 * value as integer codes or as a real, and tests whether a point lies inside an area. Both codes
 * and reel go through attribut, which returns the first entry with that acronym, so only the first
 * of two entries with the same acronym is ever read.
 */
#include "chartengine/objet.hpp"

#include <charconv>

namespace corvel::chartengine {

// A linear scan that returns a pointer into attributs, so the pointer is invalid once that vector
// is changed.
const ValeurAttribut* ObjetCarte::attribut(std::string_view acronyme) const {
  for (const auto& a : attributs)
    if (a.acronyme == acronyme) return &a;
  return nullptr;
}

std::vector<int> ObjetCarte::codes(std::string_view acronyme) const {
  std::vector<int> sortie;
  const auto* a = attribut(acronyme);
  if (!a) return sortie;
  // Tokens that from_chars cannot start to read are dropped without error, so "3,x,1" gives {3,1}.
  auto ajouter = [&sortie](std::string_view t) {
    int v = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc{}) sortie.push_back(v);
  };
  switch (a->genre) {
    case ValeurAttribut::Genre::entier: sortie.push_back(static_cast<int>(a->entier)); break;
    // The cast truncates toward zero, so 2.7 gives 2.
    case ValeurAttribut::Genre::reel: sortie.push_back(static_cast<int>(a->reel)); break;
    case ValeurAttribut::Genre::texte: {
      // Enumerated lists sometimes come as one text "3,1".
      std::string_view t = a->texte;
      // For "3,1": "3" is added, "3," is removed, then "1" is added and no comma remains. A
      // trailing comma empties t and ends the loop, and an empty text gives no codes.
      while (!t.empty()) {
        const auto virgule = t.find(',');
        ajouter(t.substr(0, virgule));
        if (virgule == std::string_view::npos) break;
        t.remove_prefix(virgule + 1);
      }
      break;
    }
    case ValeurAttribut::Genre::liste:
      for (const auto& e : a->elements) ajouter(e);
      break;
  }
  return sortie;
}

double ObjetCarte::reel(std::string_view acronyme, double defaut) const {
  const auto* a = attribut(acronyme);
  if (!a) return defaut;
  if (a->genre == ValeurAttribut::Genre::reel) return a->reel;
  if (a->genre == ValeurAttribut::Genre::entier) return static_cast<double>(a->entier);
  // A text or list value gives defaut even when it holds digits.
  return defaut;
}

bool ObjetCarte::contient(const QPointF& p) const {
  // Rejecting by the bounding box first assumes boite encloses every ring.
  if (primitive != Primitive::surface || !boite.contains(p)) return false;
  bool dedans = false;
  for (const auto& anneau : lignes) {
    const auto n = anneau.size();
    // j trails i and starts at the last vertex, so the closing edge is tested too. An edge only
    // counts when it straddles p's height, which also keeps b.y() - a.y() from being zero. The
    // toggle carries across rings, so a point inside a hole ends up outside.
    for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
      const QPointF& a = anneau[i];
      const QPointF& b = anneau[j];
      if ((a.y() > p.y()) != (b.y() > p.y()) &&
          p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
        dedans = !dedans;
    }
  }
  return dedans;
}

}  // namespace corvel::chartengine
