#pragma once
// The serial devices a sailor can map onto a COM slot: the stable names of
// /dev/serial/by-id first (they survive a re-plug into another USB socket,
// unlike /dev/ttyUSB0), then the device nodes that no stable name leads to,
// each with what the system says of it.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::centrale {

inline constexpr const char* kDossierParId = "/dev/serial/by-id";

// A link of /dev/serial/by-id and the node it leads to.
struct LienStable {
  std::string chemin;  // "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"
  std::string cible;   // "/dev/ttyUSB0"
};

// A device node as the serial-port enumeration gives it.
struct PortSysteme {
  std::string chemin;       // "/dev/ttyUSB0"
  std::string description;  // "FT232R USB UART", may be empty
  std::string fabricant;    // may be empty
};

struct Peripherique {
  std::string chemin;       // what the mapping stores
  std::string cible;        // the node it leads to (itself for a node)
  std::string description;  // description and maker, may be empty
  bool stable = false;      // a /dev/serial/by-id name
  bool operator==(const Peripherique&) const = default;
};

// Stable names first, by name; then the nodes that no stable name leads to:
// those the system describes (USB adapters, receivers) before the bare
// ones, each group in natural order ("ttyS2" before "ttyS10").
std::vector<Peripherique> fusionner_peripheriques(std::vector<LienStable> liens, std::vector<PortSysteme> ports);

// What the device list shows: "usb-FTDI_FT232R_A1-if00-port0 (/dev/ttyUSB0)
// : FT232R USB UART" for a stable name, "/dev/ttyS0" for a bare node.
std::string libelle_peripherique(const Peripherique& p);

// The links of `dossier` whose target exists; none when it does not exist.
std::vector<LienStable> liens_stables(const std::filesystem::path& dossier = kDossierParId);

// The devices present now (the serial-port enumeration and the stable
// names of `dossier_par_id`).
std::vector<Peripherique> peripheriques_presents(const std::filesystem::path& dossier_par_id = kDossierParId);

// True when `chemin` leads to an existing file (a dangling link does not).
bool peripherique_present(const std::string& chemin);

}  // namespace corvel::centrale
