#pragma once
// The reception buffer: every accepted sentence, position and instrument
// sentences ("$") newest first, then encapsulated sentences ("!", AIS) oldest
// first. It is written out as "nmea.txt" and cleared once the main program has
// taken what was written, so that what arrives in between is kept for the
// next cycle instead of being lost.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::centrale {

class ReceptionBuffer {
 public:
  // A sailor may run the multiplexer alone to feed an autopilot, with nobody
  // collecting the buffer: beyond this many lines the oldest line goes.
  static constexpr std::size_t kDefaultLimit = 100000;

  explicit ReceptionBuffer(std::size_t limit = kDefaultLimit);

  // Adds one line (a sentence without its line break). `at_end` puts it
  // after the others (encapsulated sentences), otherwise before them.
  void add(std::string line, bool at_end);

  std::size_t size() const { return front_.size() + back_.size(); }
  bool empty() const { return size() == 0; }
  std::size_t limit() const { return limit_; }
  // Lines dropped because the limit was reached.
  std::uint64_t dropped() const { return dropped_; }

  // The lines in buffer order.
  std::vector<std::string> lines() const;
  // Calls `f` on each line in buffer order, without copying.
  template <typename F>
  void for_each(F&& f) const {
    for (const auto& e : front_) f(e.text);
    for (const auto& e : back_) f(e.text);
  }

  // Marks everything present as handed over (the file was written).
  void mark_written() { written_upto_ = next_seq_; }
  // Drops the lines handed over by the last mark_written; lines that came
  // in after it stay.
  void clear_written();
  // Drops everything.
  void clear();

 private:
  struct Entry {
    std::uint64_t seq;
    std::string text;
  };
  std::deque<Entry> front_;  // newest first: the oldest is at the back
  std::deque<Entry> back_;   // oldest first
  std::size_t limit_;
  std::uint64_t next_seq_ = 0;
  std::uint64_t written_upto_ = 0;  // lines with seq below it were written out
  std::uint64_t dropped_ = 0;
};

}  // namespace corvel::centrale
