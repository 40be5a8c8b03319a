#pragma once
// Decoding of one AIS payload (already joined when it came in fragments):
// position reports (types 1, 2, 3 and, for Class B, 18 and 19), the other
// reports that carry a position (base stations 4, search and rescue aircraft
// 9, aids to navigation 21, long-range broadcasts 27), and static data (type
// 5 and, for Class B, 19 and 24 parts A and B). And the inverse for what a
// simulator sends: types 1, 2, 3 and 5 encoded into payloads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::alvo::targets {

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

// UTC date and time of a base station; 0 for year, month and day and 24,
// 60, 60 for the time mean not available.
struct HorodatageAis {
  int annee = 0, mois = 0, jour = 0, heure = 24, minute = 60, seconde = 60;
};

// What the other position-bearing types carry besides the table's fields.
struct ComplementAis {
  std::optional<HorodatageAis> utc;  // type 4
  std::optional<int> epfd;           // types 4, 21: kind of position fixing device
  std::optional<int> altitude;       // type 9: metres, 4095 = not available
  std::optional<int> seconde;        // types 9, 21: UTC second of the fix, 60 = not available
  std::optional<int> type_aide;      // type 21: kind of aid, 0-31
  std::optional<bool> hors_position; // type 21: a floating aid off its position
  std::optional<bool> virtuelle;     // type 21: a virtual aid
  std::optional<bool> gnss;          // type 27: the flag as sent (set: not a current GNSS fix)
};

struct MessageAis {
  int type = 0;
  std::uint32_t mmsi = 0;
  std::optional<PositionAis> position;
  std::optional<StatiqueAis> statique;
  std::optional<ComplementAis> complement;
};

enum class ErreurAis {
  Aucune,
  CaractereInvalide,  // a character outside the armouring alphabet
  TropCourt,          // too few characters for the message type
  LongueurInvalide,   // a type 27 neither 96 bits long nor a whole slot
  TypeIgnore,         // a type this program does not use
};

struct DecodageAis {
  std::optional<MessageAis> message;
  ErreurAis erreur = ErreurAis::Aucune;
};

// Minimum payload length of each type used here: 28 characters for the
// position reports (types 1, 2, 3, 4, 9, 18) and part B of type 24, 27 for
// part A of type 24 (160 bits), 46 for type 21 (272 bits), 52 for type 19,
// and more than 52 for type 5 (fields past the payload's end read as zeros). Type 27 must be 16 characters (96 bits) or
// 28 (the whole slot some stations send); only its first 96 bits are read.
//
// Types 4, 9, 21 and 27 fill the position with the table's "not available"
// values for what they do not send (no status, speed 102.3, course 360,
// heading 511); the speed of types 9 and 27 is in whole knots and that of
// type 27 is 102.3 for its own "not available" (63), its course 360 for 511,
// its position to a tenth of a minute.
DecodageAis decoder_charge(std::string_view charge);

// An armoured payload and the fill bits (0 to 5) of its last character.
struct ChargeAis {
  std::string charge;
  int remplissage = 0;
};

// A position report of type 1, 2 or 3: status -1 is sent as 15 (not
// defined), speed and course to a tenth (102.3 knots or more as not
// available), position to 1/10000 minute; `seconde` is the UTC second of
// the fix (60: not available). Values that do not fit their field (type,
// MMSI above 30 bits, a latitude beyond 91 degrees...) throw
// std::invalid_argument.
ChargeAis encoder_position(int type, std::uint32_t mmsi, const PositionAis& p, int seconde = 60);

// A type 5 static and voyage report (424 bits) from the fields given;
// missing ones are sent as not available (zeros, texts of "@"). Texts longer
// than their field or with characters outside the six-bit alphabet throw
// std::invalid_argument.
ChargeAis encoder_statique(std::uint32_t mmsi, const StatiqueAis& s);

// "MMSI " followed by the number: the vessel's key in ais.db and its mark's name.
std::string cle_navire(std::uint32_t mmsi);

// Display texts of the table (the `nom_` forms without allocating).
const char* nom_statut(int statut);        // -1 (Class B) gives "not defined"
const char* nom_type_navire(int type);
inline std::string texte_statut(int statut) { return nom_statut(statut); }
inline std::string texte_type_navire(int type) { return nom_type_navire(type); }
std::string texte_erreur(ErreurAis e);

}  // namespace corvel::alvo::targets
