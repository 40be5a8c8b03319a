#pragma once
// The base cells ("*.000") below a chart folder. An exchange set's
// "CATALOG.031" names its cells; folders without one are searched.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::chartengine {

// The base cells that "CATALOG.031" lists (paths taken relative to the
// catalogue's folder). Empty when the file cannot be read.
std::vector<std::filesystem::path> cellules_du_catalogue(const std::filesystem::path& catalogue);

// Every base cell below `dossier`, sorted, each once. A folder holding a
// "CATALOG.031" contributes the cells it lists that exist.
std::vector<std::filesystem::path> trouver_cellules(const std::filesystem::path& dossier);

}  // namespace corvel::chartengine
