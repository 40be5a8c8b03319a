#pragma once
// Windows-1252 <-> UTF-8, for the files whose format fixes that code page
// (definitions text, reports, the degree sign 0xB0). The user interface and
// every text inside the programs are UTF-8.
//
// All 256 bytes decode: 0x80-0x9F follow the Windows table, and its five
// unassigned bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same number, as Windows does, so any byte string survives a round trip.
// glibc's iconv rejects those five bytes, hence this small converter.
#include <string>
#include <string_view>

namespace corvel::contrats {

std::string cp1252_to_utf8(std::string_view cp1252);

// Characters without a Windows-1252 byte, and malformed UTF-8 sequences,
// become '?'.
std::string utf8_to_cp1252(std::string_view utf8);

}  // namespace corvel::contrats
