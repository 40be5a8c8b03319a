/*
 * Translates a mark's icon and layer to and from the GPX "sym" and "type" strings. From a stored
 * mark, the icon path becomes its bare file name and the layer becomes "Calque N". From a GPX
 * file, a symbol is accepted only as a bitmap that exists in the icon folder, and a type only as a
 * layer in range.
 */
#include "alvo/gpx/symboles.hpp"

#include <charconv>

#include "alvo/navdata/calques.hpp"
#include "platform/paths.hpp"

namespace corvel::alvo::gpx {

namespace {
constexpr std::string_view kPrefixeCalque = "Calque ";
}

std::string symbole_de_icone(std::string_view icone) {
  // Paths are written with either separator, a leading ".\" included.
  if (const auto p = icone.find_last_of("/\\"); p != std::string_view::npos) icone.remove_prefix(p + 1);
  // p > 0 keeps a name that only begins with a dot, such as ".bmp", whole instead of emptying it.
  if (const auto p = icone.rfind('.'); p != std::string_view::npos && p > 0) icone = icone.substr(0, p);
  return std::string(icone);
}

std::string type_du_calque(int calque) { return std::string(kPrefixeCalque) + std::to_string(calque); }

std::optional<std::string> icone_du_symbole(const std::filesystem::path& dossier, std::string_view symbole) {
  // Without separators, colons, control characters or a leading dot, the symbol can only name a
  // file directly inside the icon folder.
  if (symbole.empty() || symbole.size() > 64 || symbole.front() == '.') return std::nullopt;
  for (char c : symbole)
    if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
  const auto chemin = platform::resolve_path(dossier, "icon/" + std::string(symbole) + ".bmp");
  std::error_code ec;
  // Any error while checking the file counts as an absent bitmap.
  if (!std::filesystem::is_regular_file(chemin, ec)) return std::nullopt;
  return chemin.string();
}

std::optional<int> calque_du_type(std::string_view type) {
  if (type.substr(0, kPrefixeCalque.size()) != kPrefixeCalque) return std::nullopt;
  type.remove_prefix(kPrefixeCalque.size());
  int n = 0;
  // "Calque 4x" is refused by the end check, and "Calque +4" or "Calque  4" by from_chars.
  const auto [fin, ec] = std::from_chars(type.data(), type.data() + type.size(), n);
  if (ec != std::errc() || fin != type.data() + type.size()) return std::nullopt;
  if (n < navdata::kPremierCalque || n > navdata::kDernierCalque || n == navdata::kCalqueCibles) return std::nullopt;
  return n;
}

}  // namespace corvel::alvo::gpx
