#pragma once
// The I/O box on its serial line: packets end with "#" and hold at most 20
// characters; characters 5 and 6 of "I" and "S" packets are a byte in two
// upper-case hexadecimal digits (inputs 1-4, relays 1-8, bit 0 first).
// Commands to the box end with CR LF. Relay commands go through the GSM
// program, by "relais.txt".
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table.hpp"

namespace corvel::repetiteurs {

inline constexpr std::size_t kTaillePaquetBoitier = 20;
inline constexpr std::string_view kCommandeEntrees = "I0\r\n";
inline constexpr std::string_view kCommandeRelais = "S0\r\n";

struct PaquetBoitier {
  enum class Sorte { Entrees, Relais, Relire } sorte;
  std::uint8_t octet = 0;
};

// A packet without its "#". Nothing for other first characters, and for "I"
// and "S" packets shorter than 6 characters or whose characters 5 and 6 are
// not upper-case hexadecimal digits.
std::optional<PaquetBoitier> lire_paquet(std::string_view paquet);

inline bool bit(std::uint8_t octet, int n) { return (octet >> n) & 1; }

// "MT OUT3=ON".
std::string commande_relais(int relais, bool marche);

// "relais.txt": the boat name, then the command. Written atomically.
void ecrire_relais_txt(const std::filesystem::path& fichier, const std::string& navire, const std::string& commande);

// "bd/PCMAR.db": one row, the box window's state.
platform::TableSchema schema_pcmar();
// Opens the table, making it and its one row ("COM0", relays named "Relais 1"
// ...) when missing.
platform::Table ouvrir_pcmar(const std::filesystem::path& fichier);

// "COM0" ... "COM20".
std::array<std::string, 21> noms_ports_boitier();

}  // namespace corvel::repetiteurs
