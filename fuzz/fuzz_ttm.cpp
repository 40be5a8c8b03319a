// Radar target sentences: fields, units, relative bearings, time of day.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alvo/intake/ttm.hpp"

namespace in = corvel::alvo::intake;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  try {
    const auto p = in::lire_ttm(texte);
    (void)in::calculer_cible(p, {47.5, -3.0}, 350.0, corvel::shared::DateTime(45000.5));
  } catch (const in::ErreurTtm&) {
  }
  return 0;
}
