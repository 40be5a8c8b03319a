#include "alvo/session/demarrage.hpp"

namespace corvel::alvo::session {

std::optional<Mode> mode_depart(int argc, const char* const* argv) {
  if (argc < 2 || !argv[1]) return std::nullopt;
  const std::string_view jeton = argv[1];
  if (jeton == kJetonNormal) return Mode::Normal;
  if (jeton == kJetonFlotte) return Mode::Flotte;
  return std::nullopt;
}

const char* commande_repetiteurs(Mode mode) {
  return mode == Mode::Flotte ? "repetiteurs.exe  5207717" : "repetiteurs.exe  5207716";
}

}  // namespace corvel::alvo::session
