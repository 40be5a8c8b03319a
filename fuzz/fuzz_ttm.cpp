// Radar target sentences: fields, units, relative bearings, time of day.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "alvo/targets/ttm.hpp"

namespace tg = corvel::alvo::targets;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view texte(reinterpret_cast<const char*>(data), size);
  try {
    const auto p = tg::lire_ttm(texte);
    (void)tg::calculer_cible(p, {47.5, -3.0}, 350.0, corvel::shared::DateTime(45000.5));
  } catch (const tg::ErreurTtm&) {
  }
  return 0;
}
