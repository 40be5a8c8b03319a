#pragma once
// Messages carried by the local bus, which stands for window messages posted
// or sent between the programs of the suite.
#include <cstdint>

namespace corvel::platform {

struct BusMessage {
  std::uint32_t msg = 0;
  std::int64_t wparam = 0;
  std::int64_t lparam = 0;
};

// Numbers below 1024 are reserved for window control; the programs' own
// messages start at 1024 + 100. WM_CLOSE keeps its Windows number.
inline constexpr std::uint32_t WM_CLOSE = 16;
inline constexpr std::uint32_t kBusShow = 1001;
inline constexpr std::uint32_t kBusHide = 1002;
inline constexpr std::uint32_t kBusMinimise = 1003;
inline constexpr std::uint32_t kBusRestore = 1004;
inline constexpr std::uint32_t kBusPlace = 1005;  // wparam = x:y, lparam = width:height
inline constexpr std::uint32_t kBusFirstUserMessage = 1024;

struct WindowPlace {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// Packs a placement into a kBusPlace message: the first value of each pair in
// the high 32 bits, the second in the low 32 bits.
constexpr BusMessage place_message(const WindowPlace& p) {
  auto pack = [](std::int32_t hi, std::int32_t lo) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(hi)) << 32) |
                                     static_cast<std::uint32_t>(lo));
  };
  return BusMessage{kBusPlace, pack(p.x, p.y), pack(p.width, p.height)};
}

constexpr WindowPlace unpack_place(const BusMessage& m) {
  auto hi = [](std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32));
  };
  auto lo = [](std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
  };
  return WindowPlace{hi(m.wparam), lo(m.wparam), hi(m.lparam), lo(m.lparam)};
}

}  // namespace corvel::platform
