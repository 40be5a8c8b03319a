#pragma once
// The viewer alvo_exe started, known by its pid and executable from its start
// until it is on the bus: a second tick meanwhile starts no second one, and an
// untick or the suite's close before it is on the bus still ends it.
#include <cstdint>
#include <filesystem>

namespace corvel::alvo::grib {

class VisionneuseLancee {
 public:
  void noter(std::int64_t pid, const std::filesystem::path& programme);
  void oublier() { pid_ = 0; }
  // Still running the executable it was started with (a pid reused by
  // another program is not it).
  bool en_cours() const;
  // Asks it to end (SIGTERM) when en_cours(), and forgets it.
  void terminer();

 private:
  std::int64_t pid_ = 0;
  std::filesystem::path executable_;  // canonical
};

}  // namespace corvel::alvo::grib
