#pragma once
// Sentences inside the text buffer: where each starts and ends, and whether
// its checksum holds.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace corvel::alvo::intake {

struct Etendue {
  std::size_t debut = 0;  // the "$" or "!"
  std::size_t fin = 0;    // the next "$", "!" or "&" (excluded)
  bool valide = true;     // no checksum, or a checksum that matches
};

// The sentences of a buffer, up to its "&" end marker (the whole text when it
// has none).
std::vector<Etendue> etendues(std::string_view tampon);

// Checks the "*hh" checksum of a sentence (from its "$" or "!"): true when
// there is none, or when the two hexadecimal digits after the first "*" are
// the exclusive-or of the characters between the start and the "*".
bool controle_valide(std::string_view phrase);

// The checksum of a body as two upper-case hexadecimal digits.
unsigned char somme_controle(std::string_view corps);

}  // namespace corvel::alvo::intake
