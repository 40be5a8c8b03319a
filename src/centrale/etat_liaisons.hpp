#pragma once
// What the window says about the slots and the output port when something
// is wrong: a device that is absent or lost, a slot with no device mapped,
// sentences that could not go out. French texts, shown on the window (the
// slot's label and the status line), and written once to standard error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "centrale/acceptation_paquets.hpp"
#include "centrale/port_names.hpp"

namespace corvel::centrale {

// The device side of a slot: its mapped path (none when unmapped) and
// whether that path exists.
struct EtatPeripherique {
  std::optional<std::string> chemin;
  bool present = false;
};

// Why a marked slot is not open, or empty when there is nothing to say
// (open, or not marked).
std::string diagnostic_slot(const EtatSlot& slot, const EtatPeripherique& peripherique,
                            std::string_view erreur_ouverture = {});

// Why the output port cannot take a sentence now; empty when it can.
// `nom_sortie` is the chosen output name ("Port en ré-émission").
std::string obstacle_sortie(const NomsSlots& noms, const Liaisons& liaisons, std::string_view nom_sortie);

// Sentences that did not go out, counted by cause, so that a closed output
// port is seen on the window without a message for every sentence.
class RapportSortie {
 public:
  // A sentence was not sent for `raison`. True when the cause is new (to be
  // written to standard error once).
  bool echec(const std::string& raison);
  // A sentence went out: the earlier cause, if any, is over. True when there
  // was one.
  bool envoi();

  // "Port de sortie COM2 fermé : 3 phrases non envoyées", or empty.
  std::string texte() const;
  std::uint64_t non_envoyees() const { return non_envoyees_; }

 private:
  std::string raison_;
  std::uint64_t non_envoyees_ = 0;
};

}  // namespace corvel::centrale
