#include "centrale/port_names.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/com_ports.hpp"

namespace corvel::centrale {

bool slot_disponible(std::string_view nom) { return nom != kPortIndisponible; }

std::vector<std::string> noms_proposes(int n, std::string_view courant) {
  const auto all = platform::com_port_names();
  auto start = all.begin();
  if (n != 1) {
    const auto found = std::find(all.begin(), all.end(), courant);
    if (found != all.end()) start = found;
  }
  const auto stop = all.end() - start > 10 ? start + 10 : all.end();
  return {start, stop};
}

NomsSlots attribuer_noms(NomsSlots noms, int n, std::string_view choisi) {
  if (n < 1 || n > kSlotCount) throw std::out_of_range("slot " + std::to_string(n));
  const auto all = platform::com_port_names();
  noms[static_cast<std::size_t>(n - 1)] = std::string(choisi);
  auto next = std::find(all.begin(), all.end(), choisi);
  for (int k = n + 1; k <= kSlotCount; ++k) {
    if (next != all.end()) ++next;
    noms[static_cast<std::size_t>(k - 1)] = next != all.end() ? *next : std::string(kPortIndisponible);
  }
  return noms;
}

std::vector<std::string> liste_slots(const NomsSlots& noms) {
  std::vector<std::string> out;
  for (const auto& nom : noms)
    if (slot_disponible(nom)) out.push_back(nom);
  return out;
}

std::optional<int> slot_du_nom(const NomsSlots& noms, std::string_view nom) {
  for (int n = 1; n <= kSlotCount; ++n)
    if (slot_disponible(noms[static_cast<std::size_t>(n - 1)]) && noms[static_cast<std::size_t>(n - 1)] == nom)
      return n;
  return std::nullopt;
}

}  // namespace corvel::centrale
