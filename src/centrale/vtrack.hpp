#pragma once
// The route state that the main program writes every position cycle into
// "vtrack.dat": one 208-byte record, numbers as little-endian 64-bit floats,
// the date as a day count since 30 December 1899.
#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "shared/date_time.hpp"
#include "shared/types.hpp"

namespace corvel::centrale {

inline constexpr std::size_t kVtrackRecordSize = 208;

// A "vtrack.dat" that cannot be read as a record (too short, bad name length).
class VtrackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The fields of the record, all of them, so that the writer of the main
// program can check itself against this reader.
struct EtatRoute {
  std::string nom_wp;                  // offset 0: length byte + up to 20 characters (Windows-1252 bytes)
  shared::DateTime date;               // 24
  shared::t_position depart;           // 32: leg start
  shared::t_position wp;               // 48: active waypoint
  shared::t_position navire;           // 64
  shared::t_vecteur depart_navire;     // 80: distance, course
  shared::t_vecteur depart_wp;         // 96
  shared::t_vecteur navire_wp;         // 112
  shared::t_vecteur fond;              // 144: speed and course over ground
  double xte = 0.0;                    // 160: NM, positive = steer left
  shared::t_position pied;             // 168: foot of the perpendicular on the leg
  shared::t_vecteur navire_pied;       // 184
  double variation = 0.0;              // 200: degrees, east positive, 0 unknown

  bool route_active() const { return !nom_wp.empty(); }
};

// Decodes one record. Throws VtrackError when the name length byte exceeds 20.
EtatRoute decode_vtrack(const std::array<unsigned char, kVtrackRecordSize>& record);

// The inverse, for tests and tools (unwritten bytes are zero).
std::array<unsigned char, kVtrackRecordSize> encode_vtrack(const EtatRoute& etat);

// Reads the first record of the file. Nothing when the file is missing or
// empty (the caller keeps its state); VtrackError when it is shorter than a
// record or cannot be read.
std::optional<EtatRoute> lire_vtrack(const std::filesystem::path& file);

}  // namespace corvel::centrale
