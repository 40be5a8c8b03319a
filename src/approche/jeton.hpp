#pragma once
// The start token of the approach display and its form: alvo_exe passes the
// token, then "2" for the form docked at the top right of the screen. Any
// other first argument ends the program at once.
#include <optional>
#include <string_view>

namespace corvel::approche {

inline constexpr std::string_view kJeton = "k3rt8w2q";
inline constexpr std::string_view kArgumentAmarre = "2";

enum class Forme { Flottante, Amarree };

inline std::optional<Forme> forme_jeton(int argc, const char* const* argv) {
  if (argc < 2 || !argv[1] || std::string_view(argv[1]) != kJeton) return std::nullopt;
  if (argc >= 3 && argv[2] && std::string_view(argv[2]) == kArgumentAmarre) return Forme::Amarree;
  return Forme::Flottante;
}

}  // namespace corvel::approche
