#pragma once
// The strip's messages to the other programs of the suite: a program that is
// not running, or a bus that fails, is told on stderr and never stops the strip.
#include <cstdint>
#include <string_view>

namespace corvel::repetiteurs {

// Posts message `m` to the window `titre`; a failure is written to stderr.
void poster(std::string_view titre, std::uint32_t m, std::int64_t w = 0, std::int64_t l = 0);

// Whether a window `titre` is on the bus (false when the bus cannot be read).
bool present(std::string_view titre);

}  // namespace corvel::repetiteurs
