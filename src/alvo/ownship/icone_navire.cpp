#include "alvo/ownship/icone_navire.hpp"

#include "platform/paths.hpp"

namespace corvel::alvo::ownship {

std::string icone_navire(const std::filesystem::path& dossier, std::string_view nom, int kind) {
  // A name with a folder separator would leave the ship icons' folder.
  const bool nom_sur = !nom.empty() && nom.find_first_of("/\\") == std::string_view::npos && nom != "." &&
                       nom != "..";
  if (nom_sur) {
    std::string relatif = "\\icon\\navires\\" + std::string(nom) + ".bmp";
    if (std::filesystem::is_regular_file(platform::resolve_path(dossier, relatif))) return relatif;
  }
  return kind == 1 ? "\\icon\\navire.bmp" : "\\bd\\navnac.bmp";
}

}  // namespace corvel::alvo::ownship
