/*
 * Wraps the two bus calls so a failure does not propagate: poster reports a std::exception on
 * stderr and returns, and present answers false when the lookup throws.
 */
#include "repetiteurs/compagnons.hpp"

#include <cstdio>
#include <exception>

#include "platform/bus_client.hpp"

namespace corvel::repetiteurs {

void poster(std::string_view titre, std::uint32_t m, std::int64_t w, std::int64_t l) {
  try {
    platform::post_message(titre, m, w, l);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "repetiteurs: %s\n", e.what());
  }
}

bool present(std::string_view titre) {
  try {
    return platform::find_window(titre);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace corvel::repetiteurs
