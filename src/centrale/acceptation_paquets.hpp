#pragma once
// The intake rules of the nine port slots: which packets enter the reception
// buffer and where, the drop of the first packet after a port opens, the
// marking, activation and release of the slots, and the slots that wait for
// their device to appear (a USB receiver plugged in late, or pulled out and
// back).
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
  bool attente = false;      // activated, its device not there yet: opened when it appears
  std::string perte;         // why the port was lost, when it was
};

// What became of one attempt to open a slot's port.
enum class Ouverture {
  ouvert,  // the port is open
  absent,  // its device is not there (yet): the slot waits for it
  refus,   // no device is mapped, or the device would not open
};

struct BilanActivation {
  std::vector<int> ouverts;  // slots opened now
  std::vector<int> attentes; // marked slots whose device is absent: kept marked, waiting
  std::vector<int> echecs;   // marked slots whose port would not open (now inactive)
  bool aucun_ouvert = true;  // no slot is open or waiting afterwards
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
  // port will not open falls back to inactive, one whose device is absent
  // stays marked and waits for it. Slots left open keep their port (and
  // what it is in the middle of receiving).
  BilanActivation activer(const std::function<Ouverture(int)>& ouvrir);
  // Tries again the slots that wait for their device; a refusal keeps the
  // slot waiting (a device just plugged in may not be usable at once).
  // Returns the slots opened.
  std::vector<int> reessayer(const std::function<Ouverture(int)>& ouvrir);
  // Closes every marked slot whose port is open; returns them. No slot
  // waits afterwards.
  std::vector<int> liberer(const std::function<void(int)>& fermer);
  // The port of slot n failed and was closed by the serial link; the slot
  // waits for its device to come back.
  void port_perdu(int n, std::string raison);

  // The first slot whose port is not open (the simulation feeds it).
  std::optional<int> premier_ferme() const;
  bool un_ouvert() const;
  bool une_attente() const;
  // Activated: some slot is open or waits for its device.
  bool en_marche() const { return un_ouvert() || une_attente(); }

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
