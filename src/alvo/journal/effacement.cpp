#include "alvo/journal/effacement.hpp"

namespace corvel::alvo::journal {

void EffacementJournal::demande() {
  if (a_.repetiteurs_presents && a_.repetiteurs_presents()) {
    attente_ = true;
    if (a_.demander) a_.demander();
    return;
  }
  attente_ = false;
  if (a_.effacer) a_.effacer();
}

void EffacementJournal::reponse() {
  if (!attente_) {
    if (a_.rafraichir) a_.rafraichir();
    return;
  }
  // Cleared first: an erase that fails is not retried by a later stray 1226.
  attente_ = false;
  if (a_.effacer) a_.effacer();
}

}  // namespace corvel::alvo::journal
