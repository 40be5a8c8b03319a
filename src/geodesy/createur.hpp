#pragma once
// The registry of projection and multiple types, by exact type name.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/ancetre.hpp"

namespace corvel::geodesy {

// Nothing when the name is unknown (case counts).
std::unique_ptr<TProjection> CreerProjection(std::string_view type);
std::unique_ptr<TMultiple> CreerMultiple(std::string_view type);
std::vector<std::string> TypesProjection();
std::vector<std::string> TypesMultiple();

}  // namespace corvel::geodesy
