#include "alvo/dessin/dessins.hpp"

#include <algorithm>

#include "alvo/dessin/copie_sqlite.hpp"

namespace corvel::alvo::dessin {

namespace fs = std::filesystem;

Dessins::Dessins(fs::path fichier) : fichier_(std::move(fichier)) {
  platform::Table::open_or_create(fichier_, schema_dessin());
  relire();
}

void Dessins::relire() {
  ++version_;
  try {
    points_ = lire_dessins(fichier_);
  } catch (const FichierNonDessins& e) {
    throw platform::TableError(fichier_.string() + " : " + e.what());
  }
}

bool Dessins::existe(std::string_view nom) const {
  return std::any_of(points_.begin(), points_.end(), [&](const PointDessin& p) { return p.nom == nom; });
}

void Dessins::ajouter(const PointDessin& p) {
  auto t = platform::Table::open(fichier_);
  t.append();
  t.set_string("Nom", p.nom);
  t.set_integer("Nature", static_cast<int>(p.nature));
  t.set_float("Latitude", p.position.latitude);
  t.set_float("Longitude", p.position.longitude);
  t.set_string("Foreground", p.couleur);
  for (const char* f : {"X", "Y", "CX", "CY"}) t.set_integer(f, 0);
  t.post();
  points_.push_back(p);
  ++version_;
}

void Dessins::supprimer(std::string_view nom) {
  {
    auto t = platform::Table::open(fichier_);
    platform::TableTransaction tr(t);
    t.set_filter({{"Nom", std::string(nom)}});
    for (t.first(); !t.eof();) t.remove();
    tr.commit();
  }
  relire();
}

void Dessins::deplacer(std::size_t i, const shared::t_position& p) {
  {
    auto t = platform::Table::open(fichier_);
    if (i >= static_cast<std::size_t>(t.record_count()) || i >= points_.size())
      throw platform::TableError("point de dessin absent");
    t.move_to(static_cast<int>(i) + 1);
    // Another writer may have changed the table: never move some other point.
    if (t.as_string("Nom") != points_[i].nom) throw platform::TableError("point de dessin déplacé entre-temps");
    t.edit();
    t.set_float("Latitude", p.latitude);
    t.set_float("Longitude", p.longitude);
    t.post();
  }
  relire();
}

void Dessins::ecrire_pixels_vectoriels(const std::vector<std::pair<int, int>>& pixels) {
  auto t = platform::Table::open(fichier_);
  if (static_cast<std::size_t>(t.record_count()) != points_.size() || pixels.size() != points_.size())
    throw platform::TableError(fichier_.string() + " : points changés entre-temps");
  platform::TableTransaction tr(t);
  std::size_t i = 0;
  for (t.first(); !t.eof(); t.next(), ++i) {
    if (t.as_string("Nom") != points_[i].nom) throw platform::TableError(fichier_.string() + " : points changés entre-temps");
    t.edit();
    t.set_integer("CX", pixels[i].first);
    t.set_integer("CY", pixels[i].second);
    t.post();
  }
  tr.commit();
}

void Dessins::vider() {
  platform::Table::open(fichier_).empty();
  points_.clear();
  ++version_;
}

void Dessins::sauvegarder(const fs::path& copie) const {
  std::error_code ec;
  if (fs::equivalent(copie, fichier_, ec)) return;  // already there
  remplacer_par_copie(fichier_, copie, {});
}

void Dessins::rechercher(const fs::path& source) {
  std::error_code ec;
  if (fs::equivalent(source, fichier_, ec)) return;
  lire_dessins(source);  // refused before anything is copied
  remplacer_par_copie(source, fichier_, [](const fs::path& copie) { lire_dessins(copie); });
  relire();
}

}  // namespace corvel::alvo::dessin
