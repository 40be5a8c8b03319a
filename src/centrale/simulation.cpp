#include "centrale/simulation.hpp"

namespace corvel::centrale {

Simulation::Simulation(const std::filesystem::path& file) : in_(file, std::ios::binary) {}

void Simulation::rembobiner() {
  if (!in_.is_open()) return;
  in_.clear();
  in_.seekg(0);
}

std::string Simulation::paquet_suivant() {
  std::string line;
  if (!in_.is_open() || !std::getline(in_, line)) return "*\r\n";
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line + "\r\n";
}

}  // namespace corvel::centrale
