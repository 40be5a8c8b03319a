#include "centrale/reception_buffer.hpp"

#include <stdexcept>

namespace corvel::centrale {

ReceptionBuffer::ReceptionBuffer(std::size_t limit) : limit_(limit) {
  if (limit == 0) throw std::invalid_argument("reception buffer limit must be positive");
}

void ReceptionBuffer::add(std::string line, bool at_end) {
  if (size() >= limit_) {
    // The oldest line of either group goes.
    const bool front_older = !front_.empty() && (back_.empty() || front_.back().seq < back_.front().seq);
    if (front_older)
      front_.pop_back();
    else
      back_.pop_front();
    ++dropped_;
  }
  Entry entry{next_seq_++, std::move(line)};
  if (at_end)
    back_.push_back(std::move(entry));
  else
    front_.push_front(std::move(entry));
}

std::vector<std::string> ReceptionBuffer::lines() const {
  std::vector<std::string> out;
  out.reserve(size());
  for_each([&](const std::string& line) { out.push_back(line); });
  return out;
}

void ReceptionBuffer::clear_written() {
  while (!front_.empty() && front_.back().seq < written_upto_) front_.pop_back();
  while (!back_.empty() && back_.front().seq < written_upto_) back_.pop_front();
}

void ReceptionBuffer::clear() {
  front_.clear();
  back_.clear();
}

}  // namespace corvel::centrale
