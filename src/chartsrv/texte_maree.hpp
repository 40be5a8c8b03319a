#pragma once
// The lines of "maree.txt": each height in whole centimetres, "%7.0f ".
#include <string>
#include <vector>

namespace corvel::chartsrv {

std::string texte_maree(const std::vector<double>& metres);

}  // namespace corvel::chartsrv
