#pragma once
// The intake rules of the nine port slots: which packets enter the reception
// buffer and where, the drop of the first packet after a port opens, the
// marking, activation and release of the slots.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "centrale/reception_buffer.hpp"

namespace corvel::centrale {

inline constexpr int kSlotCount = 9;

// A packet that passes the acceptance rule, as one buffer line.
struct PaquetAccepte {
  std::string ligne;  // without the line breaks that framed it
  bool a_la_fin = false;  // encapsulated ("!" first or second): after the others
};

// A packet enters when its first character is "$", "!", CR or LF. The line
// kept is the packet without its leading and trailing CR and LF. A packet
// that still holds a CR, an LF or a NUL inside (two fragments glued by line
// noise), or nothing at all, is refused too: it would come out of
// "nmea.txt" as broken or extra lines.
std::optional<PaquetAccepte> accepter_paquet(std::string_view packet);

struct EtatSlot {
  bool disponible = false;   // the label is enabled (the name is not "COM")
  bool marque = false;       // the light's tag: marked active
  bool ouvert = false;       // the port is open
  bool lumiere = false;      // the light is enabled
  bool ignorer_prochain = false;  // drop the next packet (the first after opening)
  std::string perte;         // why the port was lost, when it was
};

struct BilanActivation {
  std::vector<int> ouverts;  // slots opened now
  std::vector<int> echecs;   // marked slots whose port would not open (now inactive)
  bool aucun_ouvert = true;  // no port of any slot is open afterwards
};

// Slots are numbered 1 to 9.
class Liaisons {
 public:
  const EtatSlot& slot(int n) const;
  void set_disponible(int n, bool disponible);

  // A click on the slot's picture: toggles its marking when the slot is
  // available (the light follows the mark; the port is not opened). Returns
  // false, changing nothing, for an unavailable slot.
  bool basculer(int n);
  // Marks or unmarks as start-up does from "Etat".
  void marquer(int n, bool actif);

  // Opens every marked slot whose port is not already open; a slot whose
  // port will not open falls back to inactive. Slots left open keep their
  // port (and what it is in the middle of receiving).
  BilanActivation activer(const std::function<bool(int)>& ouvrir);
  // Closes every marked slot whose port is open; returns them.
  std::vector<int> liberer(const std::function<void(int)>& fermer);
  // The port of slot n failed and was closed by the serial link.
  void port_perdu(int n, std::string raison);

  // The first slot whose port is not open (the simulation feeds it).
  std::optional<int> premier_ferme() const;
  bool un_ouvert() const;

  // A packet came on slot n: lights the slot; true when it must be dropped
  // (the first packet after opening is usually cut).
  bool paquet_recu(int n);

 private:
  EtatSlot& at(int n);
  std::array<EtatSlot, kSlotCount> slots_{};
};

struct ResultatPaquet {
  bool accepte = false;
  std::optional<PaquetAccepte> paquet;  // set when accepted
  bool plein = false;  // the buffer holds at least the "Lignes" count
};

// The whole intake of one packet of slot n. `lignes` is the "Lignes" text:
// empty, every packet is ignored; not a whole number, the buffer is never
// reported full.
ResultatPaquet recevoir(Liaisons& liaisons, ReceptionBuffer& tampon, int n, std::string_view packet,
                        std::string_view lignes);

// The "Lignes" threshold, or nothing when the text is not a whole number.
std::optional<std::int64_t> seuil_lignes(std::string_view lignes);

}  // namespace corvel::centrale
