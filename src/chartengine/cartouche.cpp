#include "chartengine/cartouche.hpp"

#include <algorithm>

#include "chartengine/catalogue.hpp"

namespace corvel::chartengine {

Cartouche::Cartouche(std::filesystem::path dossier, std::size_t plafond_octets)
    : dossier_(std::move(dossier)), plafond_(plafond_octets) {}

const std::vector<EtatCellule>& Cartouche::cellules() {
  if (inventorie_) return cellules_;
  inventorie_ = true;
  for (const auto& f : trouver_cellules(dossier_)) {
    EtatCellule e;
    e.en_tete.fichier = f;
    e.en_tete.nom = f.stem().string();
    cellules_.push_back(std::move(e));
  }
  for (std::size_t i = 0; i < cellules_.size(); ++i) cellule(i);
  return cellules_;
}

std::shared_ptr<const Cellule> Cartouche::cellule(std::size_t i) {
  if (i >= cellules_.size()) return nullptr;
  auto& e = cellules_[i];
  if (e.chargee) {
    recents_.remove(i);
    recents_.push_front(i);
    return e.chargee;
  }
  if (!e.erreur.empty()) return nullptr;
  try {
    auto c = std::make_shared<Cellule>(lire_cellule(e.en_tete.fichier));
    e.en_tete = c->en_tete;
    e.lisible = true;
    retenir(i, c);
    return c;
  } catch (const std::exception& ex) {
    e.erreur = ex.what();
    e.en_tete.anomalies.push_back(ex.what());
    return nullptr;
  }
}

void Cartouche::retenir(std::size_t i, std::shared_ptr<const Cellule> c) {
  octets_ += c->octets;
  cellules_[i].chargee = std::move(c);
  recents_.push_front(i);
  // The cell just read always stays, even alone above the cap.
  while (octets_ > plafond_ && recents_.size() > 1) {
    const std::size_t vieux = recents_.back();
    recents_.pop_back();
    octets_ -= cellules_[vieux].chargee->octets;
    cellules_[vieux].chargee.reset();
  }
}

}  // namespace corvel::chartengine
