// The packet framer must give the same packets whatever the chunking of the
// stream, drop what lies outside packets, and never glue a cut sentence to
// the next one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/packet_framer.hpp"

namespace corvel::platform {
namespace {

using Packets = std::vector<std::string>;

const Framing kDollar{"$", "\r\n"};
const Framing kLineFeed{"\n", "\r"};
const Framing kStopOnly{"", "\r\n"};
const Framing kLongStrings{"<<", ">>"};

struct Case {
  const char* name;
  Framing framing;
  std::string input;
  Packets expected;
  std::size_t max_packet = PacketFramer::kDefaultMaxPacket;
};

const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"one_sentence", kDollar, "$GPGLL,4916.45,N*1D\r\n", {"$GPGLL,4916.45,N*1D\r\n"}},
      {"noise_before_start_dropped", kDollar, "xx\r\nzz$A*00\r\n", {"$A*00\r\n"}},
      {"two_sentences_in_order", kDollar, "$A\r\n$B\r\n", {"$A\r\n", "$B\r\n"}},
      {"noise_between_sentences_dropped", kDollar, "$A\r\nnoise\r\n$B\r\n", {"$A\r\n", "$B\r\n"}},
      {"cut_sentence_not_glued_to_next", kDollar, "$GPRMC,12$GPGGA,1\r\n", {"$GPGGA,1\r\n"}},
      {"lone_cr_is_not_a_stop", kDollar, "$A\rB\r\n", {"$A\rB\r\n"}},
      {"lone_lf_is_not_a_stop", kDollar, "$A\nB\r\n", {"$A\nB\r\n"}},
      {"incomplete_tail_kept_back", kDollar, "$A\r\n$B", {"$A\r\n"}},
      {"other_start_char_ignored", kDollar, "!AIVDM\r\n$A\r\n", {"$A\r\n"}},
      {"empty_start_text_frames_lf_to_cr", kLineFeed, "$A\r\n$B\r\n", {"\n$B\r"}},
      {"lf_framing_restarts_on_lf", kLineFeed, "\n$A\n!B\r\n", {"\n!B\r"}},
      {"lf_framing_bare_lines", kLineFeed, "\nA\r\nB\r\nC\r", {"\nA\r", "\nB\r", "\nC\r"}},
      {"stop_only_packet_runs_from_previous_stop", kStopOnly, "a\r\nb\r\n\r\nc",
       {"a\r\n", "b\r\n", "\r\n"}},
      {"multi_byte_start_and_stop", kLongStrings, "x<a>><<b>>< <<c>>", {"<<b>>", "<<c>>"}},
      {"multi_byte_start_restart", kLongStrings, "<<a<<b>>", {"<<b>>"}},
      {"packet_at_bound_kept", kDollar, "$" + std::string(7, 'x') + "\r\n",
       {"$" + std::string(7, 'x') + "\r\n"}, 10},
      {"packet_over_bound_dropped_and_resync", kDollar,
       "$" + std::string(8, 'x') + "\r\n$ok\r\n", {"$ok\r\n"}, 10},
      {"long_packet_without_stop_dropped_and_resync", kDollar,
       "$" + std::string(40, 'x') + "$ok\r\n", {"$ok\r\n"}, 10},
      {"overflow_garbage_without_start_skipped", kDollar,
       "$" + std::string(40, 'x') + "\r\n" + std::string(30, 'y') + "\r\n$ok\r\n", {"$ok\r\n"}, 10},
      {"stop_only_overflow_skips_to_next_stop", kStopOnly,
       std::string(30, 'x') + "\r\nok\r\n", {"ok\r\n"}, 10},
      {"empty_input", kDollar, "", {}},
  };
  return all;
}

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

Packets feed_in_chunks(const Case& c, const std::vector<std::size_t>& cuts) {
  PacketFramer framer(c.framing, c.max_packet);
  Packets out;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    framer.feed(std::string_view(c.input).substr(from, cut - from), out);
    from = cut;
  }
  framer.feed(std::string_view(c.input).substr(from), out);
  return out;
}

class FramerCases : public ::testing::TestWithParam<Case> {};

TEST_P(FramerCases, WholeInputGivesExpectedPackets) {
  EXPECT_EQ(feed_in_chunks(GetParam(), {}), GetParam().expected);
}

TEST_P(FramerCases, ChunkBoundaryAnywhereChangesNothing) {
  const Case& c = GetParam();
  for (std::size_t i = 0; i <= c.input.size(); ++i)
    for (std::size_t j = i; j <= c.input.size(); ++j)
      EXPECT_EQ(feed_in_chunks(c, {i, j}), c.expected) << "cut at " << i << " and " << j;
}

TEST_P(FramerCases, ByteByByteFeedChangesNothing) {
  const Case& c = GetParam();
  std::vector<std::size_t> cuts;
  for (std::size_t i = 1; i < c.input.size(); ++i) cuts.push_back(i);
  EXPECT_EQ(feed_in_chunks(c, cuts), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Framing, FramerCases, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PacketFramer, StartTextGivesItsFirstCharacterAndCrLf) {
  EXPECT_EQ(framing_for_start_text("$"), kDollar);
  EXPECT_EQ(framing_for_start_text("!"), (Framing{"!", "\r\n"}));
  EXPECT_EQ(framing_for_start_text("$GP"), kDollar);
  EXPECT_EQ(framing_for_start_text("é!"), (Framing{"é", "\r\n"}));  // a whole character, not a byte
}

TEST(PacketFramer, EmptyStartTextFramesFromLfToCr) {
  EXPECT_EQ(framing_for_start_text(""), kLineFeed);
}

TEST(PacketFramer, DroppedPacketsAreCounted) {
  PacketFramer framer(kDollar, 10);
  framer.feed("$cut$" + std::string(20, 'x') + "\r\n$ok\r\n");
  EXPECT_EQ(framer.dropped_packets(), 2u);  // one restart, one over the bound
}

TEST(PacketFramer, ResetForgetsPartialPacket) {
  PacketFramer framer(kDollar);
  EXPECT_TRUE(framer.feed("$GPGGA,12").empty());
  framer.reset();
  EXPECT_TRUE(framer.feed("3\r\n").empty());
  EXPECT_EQ(framer.feed("$B\r\n"), Packets{"$B\r\n"});
}

TEST(PacketFramer, EmptyStopIsRefused) {
  EXPECT_THROW(PacketFramer(Framing{"$", ""}), std::invalid_argument);
}

TEST(PacketFramer, BoundTooSmallForStartAndStopIsRefused) {
  EXPECT_THROW(PacketFramer(kDollar, 2), std::invalid_argument);
  EXPECT_NO_THROW(PacketFramer(kDollar, 3));
}

TEST(PacketFramer, LargeChunkOfManySentencesIsCutCompletely) {
  // A whole recording may arrive at once; every sentence must come out.
  std::string input;
  Packets expected;
  for (int i = 0; i < 20000; ++i) {
    expected.push_back("$S" + std::to_string(i) + "*00\r\n");
    input += expected.back();
  }
  PacketFramer framer(kDollar);
  EXPECT_EQ(framer.feed(input), expected);
}

}  // namespace
}  // namespace corvel::platform
