#pragma once
// The start tokens of the strip: alvo_exe passes the first in normal mode
// and the second in fleet mode; any other argument ends the program at once.
#include <optional>
#include <string_view>

namespace corvel::repetiteurs {

inline constexpr std::string_view kJetonNormal = "5207716";
inline constexpr std::string_view kJetonFlotte = "5207717";

enum class Mode { Normal, Flotte };

inline std::optional<Mode> mode_jeton(int argc, const char* const* argv) {
  if (argc < 2 || !argv[1]) return std::nullopt;
  const std::string_view j = argv[1];
  if (j == kJetonNormal) return Mode::Normal;
  if (j == kJetonFlotte) return Mode::Flotte;
  return std::nullopt;
}

}  // namespace corvel::repetiteurs
