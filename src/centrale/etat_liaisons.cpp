#include "centrale/etat_liaisons.hpp"

namespace corvel::centrale {

std::string diagnostic_slot(const EtatSlot& slot, const EtatPeripherique& peripherique,
                            std::string_view erreur_ouverture) {
  if (!slot.disponible || !slot.marque || slot.ouvert) return {};
  std::string texte;
  auto ajouter = [&](const std::string& partie) {
    if (!texte.empty()) texte += " ; ";
    texte += partie;
  };
  if (!slot.perte.empty()) ajouter("Liaison perdue : " + slot.perte);
  if (!peripherique.chemin) {
    ajouter("Aucun périphérique associé");
  } else if (!peripherique.present) {
    ajouter("Périphérique absent : " + *peripherique.chemin +
            (slot.attente ? " (ouvert dès son retour)" : ""));
  } else if (slot.attente && !erreur_ouverture.empty()) {
    ajouter("Ouverture impossible : " + std::string(erreur_ouverture));
  }
  return texte;
}

std::string obstacle_sortie(const NomsSlots& noms, const Liaisons& liaisons, std::string_view nom_sortie) {
  const auto n = slot_du_nom(noms, nom_sortie);
  if (!n) return "Aucun port de sortie choisi";
  const EtatSlot& s = liaisons.slot(*n);
  const std::string nom(nom_sortie);
  if (!s.marque) return "Port de sortie " + nom + " non activé";
  if (!s.ouvert) return "Port de sortie " + nom + " fermé";
  return {};
}

bool RapportSortie::echec(const std::string& raison) {
  const bool nouvelle = raison != raison_;
  if (nouvelle) {
    raison_ = raison;
    non_envoyees_ = 0;
  }
  ++non_envoyees_;
  return nouvelle;
}

bool RapportSortie::envoi() {
  if (raison_.empty()) return false;
  raison_.clear();
  non_envoyees_ = 0;
  return true;
}

std::string RapportSortie::texte() const {
  if (raison_.empty()) return {};
  return raison_ + " : " + std::to_string(non_envoyees_) +
         (non_envoyees_ == 1 ? " phrase non envoyée" : " phrases non envoyées");
}

}  // namespace corvel::centrale
