#include "platform/packet_framer.hpp"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace corvel::platform {
namespace {

// Length in bytes of the UTF-8 character that begins with `lead`.
std::size_t utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

Framing framing_for_start_text(std::string_view start_text) {
  if (start_text.empty()) return Framing{"\n", "\r"};
  const std::size_t n =
      std::min(utf8_length(static_cast<unsigned char>(start_text.front())), start_text.size());
  return Framing{std::string(start_text.substr(0, n)), "\r\n"};
}

PacketFramer::PacketFramer(Framing framing, std::size_t max_packet)
    : framing_(std::move(framing)), max_packet_(max_packet) {
  if (framing_.stop.empty()) throw std::invalid_argument("packet framer: the stop string is empty");
  if (max_packet_ < framing_.start.size() + framing_.stop.size())
    throw std::invalid_argument("packet framer: the packet bound " + std::to_string(max_packet_) +
                                " cannot hold the start and stop strings");
}

void PacketFramer::reset() {
  buffer_.clear();
  state_ = State::Seeking;
  scan_ = 0;
}

std::vector<std::string> PacketFramer::feed(std::string_view chunk) {
  std::vector<std::string> out;
  feed(chunk, out);
  return out;
}

void PacketFramer::feed(std::string_view chunk, std::vector<std::string>& out) {
  const std::string& start = framing_.start;
  const std::string& stop = framing_.stop;
  constexpr auto npos = std::string::npos;

  buffer_.append(chunk.data(), chunk.size());
  // Consumed bytes are erased once at the end: erasing per packet would make
  // a large chunk cost quadratic time.
  std::size_t head = 0;
  // Where the last `keep` bytes begin, never before head: a start or stop
  // string may be cut between two chunks.
  const auto tail = [&](std::size_t keep) {
    return buffer_.size() - head > keep ? buffer_.size() - keep : head;
  };

  for (;;) {
    if (state_ == State::Seeking) {
      if (start.empty()) {
        state_ = State::InPacket;
        scan_ = 0;
        continue;
      }
      const std::size_t s = buffer_.find(start, head);
      if (s == npos) {
        head = tail(start.size() - 1);
        break;
      }
      head = s;
      state_ = State::InPacket;
      scan_ = start.size();
      continue;
    }

    if (state_ == State::Skipping) {
      const std::size_t t = buffer_.find(stop, head + scan_);
      if (t == npos) {
        head = tail(stop.size() - 1);
        scan_ = 0;
        break;
      }
      head = t + stop.size();
      state_ = State::Seeking;
      continue;
    }

    // In a packet: buffer_[head] is its first byte.
    const std::size_t t = buffer_.find(stop, head + scan_);
    const std::size_t s = start.empty() ? npos : buffer_.find(start, head + scan_);
    if (s != npos && (t == npos || s < t)) {
      ++dropped_;
      head = s;
      scan_ = start.size();
      continue;
    }
    if (t != npos) {
      const std::size_t end = t + stop.size();
      if (end - head <= max_packet_) {
        out.emplace_back(buffer_, head, end - head);
      } else {
        ++dropped_;
      }
      head = end;
      state_ = State::Seeking;
      continue;
    }
    const std::size_t pending = buffer_.size() - head;
    if (pending >= max_packet_) {
      // Even the shortest completion would exceed the bound.
      ++dropped_;
      if (start.empty()) {
        state_ = State::Skipping;
        head = tail(stop.size() - 1);
        scan_ = 0;
      } else {
        state_ = State::Seeking;
        head = tail(start.size() - 1);
      }
      break;
    }
    // Search again only where a string cut by the chunk end may complete.
    const std::size_t overlap = std::max(start.size(), stop.size()) - 1;
    scan_ = std::max(start.size(), pending > overlap ? pending - overlap : 0);
    break;
  }
  buffer_.erase(0, head);
}

}  // namespace corvel::platform
