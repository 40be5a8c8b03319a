#pragma once
// The GRIB file decoded in a child process. ecCodes reads outside input and
// is not proof against every damaged message its frame checks let through:
// a crash, a hang or runaway memory there ends the child only, and is a
// refusal here.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "grib/lecture_grib.hpp"

namespace corvel::grib {

struct LimitesDecodage {
  // The child is stopped past this: decoding a sound file takes a second or so.
  std::chrono::milliseconds delai{std::chrono::seconds(120)};
  // Address space the child may take beyond what it has at the fork.
  std::uint64_t memoire = std::uint64_t{2} << 30;
};

// `lire` run in a child process: its field, or its ErreurGrib; ErreurGrib
// naming `nom_fichier` for a child that ended on a signal, ran out of memory
// or out of time.
ChampVent lire_isole(const std::function<ChampVent()>& lire, const std::string& nom_fichier,
                     const LimitesDecodage& limites);

// lire_vent_10m in a child process, with room for 16 times the file's size
// of decoded values; ChampVent::fichier is `fichier`.
ChampVent lire_vent_10m_isole(const std::filesystem::path& fichier, std::optional<long> echeance = {});

}  // namespace corvel::grib
