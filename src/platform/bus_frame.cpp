#include "platform/bus_frame.hpp"

#include <cstring>

namespace corvel::platform {
namespace {

// "CVB1" and "CVR1": a stray writer is refused at the first bytes.
constexpr std::uint32_t kFrameMagic = 0x31425643;
constexpr std::uint32_t kReplyMagic = 0x31525643;

template <typename T>
void put(std::byte* out, std::size_t offset, T value) {
  std::memcpy(out + offset, &value, sizeof value);
}

template <typename T>
T get(const std::byte* in, std::size_t offset) {
  T value;
  std::memcpy(&value, in + offset, sizeof value);
  return value;
}

}  // namespace

FrameBytes encode_frame(const BusFrame& frame) {
  FrameBytes out{};
  put(out.data(), 0, kFrameMagic);
  put(out.data(), 4, static_cast<std::uint32_t>(frame.kind));
  put(out.data(), 8, frame.message.msg);
  put(out.data(), 12, std::uint32_t{0});
  put(out.data(), 16, frame.message.wparam);
  put(out.data(), 24, frame.message.lparam);
  return out;
}

std::optional<BusFrame> decode_frame(std::span<const std::byte, kFrameSize> bytes) {
  const std::byte* in = bytes.data();
  if (get<std::uint32_t>(in, 0) != kFrameMagic) return std::nullopt;
  const auto kind = get<std::uint32_t>(in, 4);
  if (kind != static_cast<std::uint32_t>(FrameKind::post) && kind != static_cast<std::uint32_t>(FrameKind::send))
    return std::nullopt;
  if (get<std::uint32_t>(in, 12) != 0) return std::nullopt;
  BusFrame frame;
  frame.kind = static_cast<FrameKind>(kind);
  frame.message.msg = get<std::uint32_t>(in, 8);
  frame.message.wparam = get<std::int64_t>(in, 16);
  frame.message.lparam = get<std::int64_t>(in, 24);
  return frame;
}

ReplyBytes encode_reply(std::int64_t result) {
  ReplyBytes out{};
  put(out.data(), 0, kReplyMagic);
  put(out.data(), 4, std::uint32_t{0});
  put(out.data(), 8, result);
  return out;
}

std::optional<std::int64_t> decode_reply(std::span<const std::byte, kReplySize> bytes) {
  const std::byte* in = bytes.data();
  if (get<std::uint32_t>(in, 0) != kReplyMagic || get<std::uint32_t>(in, 4) != 0) return std::nullopt;
  return get<std::int64_t>(in, 8);
}

}  // namespace corvel::platform
