#pragma once
// The installation the updater checks: the folder named by "ALVO DIR" when it
// holds the program "alvo" itself (a demo or a per-user installation may be
// named anything), else the shared search from the folder around it, which
// finds an installation "ALVO" moved or renamed beside where it was.
#include <filesystem>
#include <optional>

namespace corvel::platform {
class Registry;
}

namespace corvel::updater {

std::optional<std::filesystem::path> trouver_installation(const platform::Registry& registre);

}  // namespace corvel::updater
