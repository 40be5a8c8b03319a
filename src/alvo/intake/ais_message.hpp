#pragma once
// Decoding of one AIS payload (already joined when it came in fragments):
// position reports (types 1, 2, 3 and, for Class B, 18 and 19) and static
// data (type 5 and, for Class B, 19 and 24 parts A and B).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::alvo::intake {

struct PositionAis {
  int statut = -1;          // navigational status 0-15; -1 for Class B (none sent)
  double sog = 0.0;         // knots, 102.3 = not available
  bool precision = false;   // true: better than 10 m
  double longitude = 0.0;   // degrees, 181 = not available
  double latitude = 0.0;    // degrees, 91 = not available
  double cog = 0.0;         // degrees, 360 = not available
  int cap_vrai = 511;       // degrees, 511 = not available
};

struct EtaAis {
  int mois = 0, jour = 0, heure = 24, minute = 60;
};

// Static fields; those a message type does not carry stay empty.
struct StatiqueAis {
  std::optional<std::uint32_t> imo;
  std::optional<std::string> indicatif;    // 7 characters
  std::optional<std::string> nom;          // 20 characters
  std::optional<int> type_navire;          // 0-255
  std::optional<int> proue, poupe;         // metres
  std::optional<int> babord, tribord;      // metres
  std::optional<EtaAis> eta;
  std::optional<double> tirant_eau;        // metres
  std::optional<std::string> destination;  // 20 characters
};

struct MessageAis {
  int type = 0;
  std::uint32_t mmsi = 0;
  std::optional<PositionAis> position;
  std::optional<StatiqueAis> statique;
};

enum class ErreurAis {
  Aucune,
  CaractereInvalide,  // a character outside the armouring alphabet
  TropCourt,          // too few characters for the message type
  TypeIgnore,         // a type this program does not use
};

struct DecodageAis {
  std::optional<MessageAis> message;
  ErreurAis erreur = ErreurAis::Aucune;
};

// Minimum payload length of each type used here: 28 characters for the
// position reports and part B of type 24, 27 for part A of type 24 (160
// bits), 52 for type 19, and more than 52 for type 5 (fields past the
// payload's end read as zeros).
DecodageAis decoder_charge(std::string_view charge);

// "MMSI " followed by the number: the vessel's key in ais.db and its mark's name.
std::string cle_navire(std::uint32_t mmsi);

// Display texts of the table.
std::string texte_statut(int statut);      // -1 (Class B) gives "not defined"
std::string texte_type_navire(int type);
std::string texte_erreur(ErreurAis e);

}  // namespace corvel::alvo::intake
