#pragma once
// Replay of recorded sentences from "test_gps.txt": one line per tick, then
// "*" packets (refused by the intake) until the file is rewound.
#include <filesystem>
#include <fstream>
#include <string>

namespace corvel::centrale {

class Simulation {
 public:
  // Opens the file for reading; ouverte() is false when it does not exist.
  explicit Simulation(const std::filesystem::path& file);

  bool ouverte() const { return in_.is_open(); }
  void rembobiner();
  // The next line with CR LF added ("*\r\n" at the end of the file). Line
  // breaks of the file (LF or CR LF) are not part of the line.
  std::string paquet_suivant();

 private:
  std::ifstream in_;
};

}  // namespace corvel::centrale
