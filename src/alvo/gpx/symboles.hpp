#pragma once
// How a mark's icon and layer travel in GPX: the icon as "sym", the file name
// of its bitmap without extension ("rouge" for ".../icon/rouge.bmp"), and the
// layer as "type" ("Calque 4").
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvel::alvo::gpx {

std::string symbole_de_icone(std::string_view icone);
std::string type_du_calque(int calque);

// The bitmap "icon/<sym>.bmp" of the data directory when the symbol is a
// plain file name and that bitmap exists; a symbol of another program
// ("Flag, Blue") or one naming a path outside the folder gives nothing.
std::optional<std::string> icone_du_symbole(const std::filesystem::path& dossier, std::string_view symbole);
// The layer of a "Calque N" type, N in 1 ... 10 and not the targets' layer
// (its marks never outlive a session).
std::optional<int> calque_du_type(std::string_view type);

}  // namespace corvel::alvo::gpx
