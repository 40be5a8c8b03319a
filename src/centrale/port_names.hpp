#pragma once
// Slot names: the port picker over a slot label, the renaming of the slots
// that follow, and the slot list built from the available names.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "centrale/acceptation_paquets.hpp"

namespace corvel::centrale {

using NomsSlots = std::array<std::string, kSlotCount>;

// "COM" alone: the slot is not available.
inline constexpr std::string_view kPortIndisponible = "COM";

bool slot_disponible(std::string_view nom);

// The names offered by the picker of slot n: up to ten names of "COM1" ...
// "COM30" starting at the slot's current name (at "COM1" for slot 1, or when
// the current name is not in the list).
std::vector<std::string> noms_proposes(int n, std::string_view courant);

// Slot n takes `choisi`; each following slot takes the next name of the list
// and, once the list is exhausted, "COM" (not available).
NomsSlots attribuer_noms(NomsSlots noms, int n, std::string_view choisi);

// The names of the available slots, in slot order.
std::vector<std::string> liste_slots(const NomsSlots& noms);

// The slot that carries `nom` (the first available one), if any.
std::optional<int> slot_du_nom(const NomsSlots& noms, std::string_view nom);

}  // namespace corvel::centrale
