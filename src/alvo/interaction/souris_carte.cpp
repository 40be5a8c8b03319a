#include "alvo/interaction/souris_carte.hpp"

#include <cstdlib>

namespace corvel::alvo::interaction {

bool proche(Point a, Point b) {
  return std::abs(a.x - b.x) < kSeuilPixels && std::abs(a.y - b.y) < kSeuilPixels;
}

std::optional<charts::MarqueDessinee> marque_touchee(const std::vector<charts::MarqueDessinee>& dessinees, Point p) {
  const charts::MarqueDessinee* meilleure = nullptr;
  long meilleure_d2 = 0;
  for (const auto& m : dessinees) {
    if (!proche({m.x, m.y}, p)) continue;
    const long dx = m.x - p.x, dy = m.y - p.y;
    const long d2 = dx * dx + dy * dy;
    if (!meilleure || d2 <= meilleure_d2) {
      meilleure = &m;
      meilleure_d2 = d2;
    }
  }
  if (!meilleure) return std::nullopt;
  return *meilleure;
}

void GlisserCarte::commencer(Point p) {
  en_cours_ = true;
  deplace_ = false;
  appui_ = dernier_ = p;
}

std::optional<Point> GlisserCarte::deplacer(Point p) {
  if (!en_cours_) return std::nullopt;
  if (!deplace_) {
    if (proche(appui_, p)) return std::nullopt;
    deplace_ = true;
  }
  const Point d{dernier_.x - p.x, dernier_.y - p.y};
  dernier_ = p;
  if (d.x == 0 && d.y == 0) return std::nullopt;
  return d;
}

bool GlisserCarte::finir(Point p) {
  const bool clic = proche(appui_, p);
  en_cours_ = false;
  deplace_ = false;
  return clic;
}

bool WpDeplace::depose_loin(Point p) const {
  return std::abs(p.x - depart.x) > kSeuilPixels || std::abs(p.y - depart.y) > kSeuilPixels;
}

}  // namespace corvel::alvo::interaction
