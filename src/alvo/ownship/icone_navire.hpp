#pragma once
// The picture that stands for a named ship.
#include <filesystem>
#include <string>
#include <string_view>

namespace corvel::alvo::ownship {

// "\icon\navires\<name>.bmp" when that file exists below the data directory,
// else "\icon\navire.bmp" for kind 1 and "\bd\navnac.bmp" for kind 0. The
// result is relative to the data directory, in the suite's own spelling.
std::string icone_navire(const std::filesystem::path& dossier_donnees, std::string_view nom, int kind);

}  // namespace corvel::alvo::ownship
