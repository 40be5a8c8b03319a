#pragma once
// Finding the files a definitions text names. Such texts are written on
// Windows, where "GR3DF97A.TXT" and "gr3df97a.txt" are one file.
#include <filesystem>
#include <functional>
#include <string_view>

namespace corvel::geodesy {

// Resolves `nom`, relative to the folder `base`, to the path of the file on
// disk. Whatever it returns is only used when it is an existing file.
using TResolveurChemin = std::function<std::filesystem::path(const std::filesystem::path& base, std::string_view nom)>;

// The engine's own resolver. Parts of `nom` may be separated by "/" or "\".
// Each part is matched in its folder with its spelling first, then without
// case (ASCII letters); from the first part that matches nothing on, the rest
// is appended as written.
std::filesystem::path TrouverSansCasse(const std::filesystem::path& base, std::string_view nom);

}  // namespace corvel::geodesy
