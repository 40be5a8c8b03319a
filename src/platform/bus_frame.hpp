#pragma once
// The bus wire format: one fixed-size request frame per connection and, for a
// send, one fixed-size reply. Both ends are on the same machine, so integers
// travel in host byte order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/bus_message.hpp"

namespace corvel::platform {

enum class FrameKind : std::uint32_t { post = 1, send = 2 };

struct BusFrame {
  FrameKind kind = FrameKind::post;
  BusMessage message;
};

inline constexpr std::size_t kFrameSize = 32;
inline constexpr std::size_t kReplySize = 16;

using FrameBytes = std::array<std::byte, kFrameSize>;
using ReplyBytes = std::array<std::byte, kReplySize>;

FrameBytes encode_frame(const BusFrame& frame);
// Empty when the bytes are not a well-formed frame (wrong magic, unknown kind,
// reserved field not zero).
std::optional<BusFrame> decode_frame(std::span<const std::byte, kFrameSize> bytes);

ReplyBytes encode_reply(std::int64_t result);
std::optional<std::int64_t> decode_reply(std::span<const std::byte, kReplySize> bytes);

}  // namespace corvel::platform
