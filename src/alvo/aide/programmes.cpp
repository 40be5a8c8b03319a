/*
 * Builds the program lookup for the help menu and picks the assistance server. The installation's
 * atelier server is preferred, and x11vnc is used only when it is not found.
 */
#include "alvo/aide/programmes.hpp"

namespace corvel::alvo::aide {

platform::ProgramSearch recherche_programmes(const std::filesystem::path& dossier) {
  auto s = platform::ProgramSearch::current();
  s.data_folder = dossier;
  return s;
}

std::optional<std::filesystem::path> serveur_assistance(const platform::ProgramSearch& s) {
  if (auto atelier = platform::resolve_program("\\atelier\\winvnc4.exe", s)) return atelier;
  return platform::resolve_program("x11vnc", s);
}

}  // namespace corvel::alvo::aide
