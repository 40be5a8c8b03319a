#pragma once
// The mailbox's numbers are read by their leading decimal integer: "019" is
// 19, "-1" is -1, "A" and "" are 0, "12abc" is 12. Out-of-range values are
// held at the limits of a 32-bit integer.
#include <cstdint>
#include <string_view>

namespace corvel::chartsrv {

std::int32_t entier_en_tete(std::string_view texte);

}  // namespace corvel::chartsrv
