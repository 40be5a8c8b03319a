// Title file names, request frames and placement packing of the bus.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "platform/bus_frame.hpp"
#include "platform/bus_message.hpp"
#include "platform/bus_runtime.hpp"

namespace corvel::platform {
namespace {

struct TitleCase {
  const char* title;
  const char* file_name;
};

class TitleEncoding : public ::testing::TestWithParam<TitleCase> {};

TEST_P(TitleEncoding, FileNameGivesBackTheExactTitle) {
  const auto& c = GetParam();
  EXPECT_EQ(encode_title(c.title), c.file_name);
  EXPECT_EQ(decode_title(c.file_name), std::string(c.title));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitleEncoding,
    ::testing::Values(TitleCase{"alvo_exe", "alvo_exe"}, TitleCase{"Repetiteurs", "Repetiteurs"},
                      TitleCase{"Centrale de navigation", "Centrale%20de%20navigation"},
                      TitleCase{"a/b\\c", "a%2Fb%5Cc"}, TitleCase{"50%", "50%25"},
                      TitleCase{"Réglages", "R%C3%A9glages"}, TitleCase{".", "%2E"}, TitleCase{"..", "%2E."},
                      TitleCase{".lock", "%2Elock"}, TitleCase{"v1.2-x_y", "v1.2-x_y"}));

TEST(TitleEncoding, EmptyTitleIsRefused) { EXPECT_THROW(encode_title(""), BusError); }

TEST(TitleEncoding, ForeignFileNamesAreNotTitles) {
  for (const char* name : {".lock", "a%2", "a%zz", "a%2f", "a b", "%41", ""})
    EXPECT_EQ(decode_title(name), std::nullopt) << name;
}

TEST(BusFrame, RoundTripKeepsExtremeValues) {
  const BusFrame frame{FrameKind::send,
                       {std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max()}};
  const auto decoded = decode_frame(encode_frame(frame));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->kind, FrameKind::send);
  EXPECT_EQ(decoded->message.msg, frame.message.msg);
  EXPECT_EQ(decoded->message.wparam, frame.message.wparam);
  EXPECT_EQ(decoded->message.lparam, frame.message.lparam);
}

struct Corruption {
  const char* what;
  std::size_t offset;
  std::byte value;
};

class MalformedFrame : public ::testing::TestWithParam<Corruption> {};

TEST_P(MalformedFrame, IsRejected) {
  auto bytes = encode_frame({FrameKind::post, {1124, 1, 2}});
  bytes[GetParam().offset] = GetParam().value;
  EXPECT_EQ(decode_frame(bytes), std::nullopt) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedFrame,
                         ::testing::Values(Corruption{"magic", 0, std::byte{0}}, Corruption{"magic", 3, std::byte{'2'}},
                                           Corruption{"kind 0", 4, std::byte{0}},
                                           Corruption{"kind 3", 4, std::byte{3}},
                                           Corruption{"reserved", 12, std::byte{1}}));

TEST(BusFrame, ReplyRoundTripAndGarbageRejected) {
  EXPECT_EQ(decode_reply(encode_reply(-42)), -42);
  ReplyBytes garbage{};
  EXPECT_EQ(decode_reply(garbage), std::nullopt);
  // A request frame's head is not a reply.
  const auto frame = encode_frame({FrameKind::send, {16, 0, 0}});
  ReplyBytes head{};
  std::memcpy(head.data(), frame.data(), head.size());
  EXPECT_EQ(decode_reply(head), std::nullopt);
}

TEST(PlaceMessage, PackingKeepsNegativeCoordinates) {
  for (const WindowPlace p : {WindowPlace{0, 0, 800, 600}, WindowPlace{-1920, -5, 1, 2},
                              WindowPlace{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                                          std::numeric_limits<std::int32_t>::max(), 0}}) {
    const BusMessage m = place_message(p);
    EXPECT_EQ(m.msg, kBusPlace);
    const WindowPlace back = unpack_place(m);
    EXPECT_EQ(back.x, p.x);
    EXPECT_EQ(back.y, p.y);
    EXPECT_EQ(back.width, p.width);
    EXPECT_EQ(back.height, p.height);
  }
}

TEST(ReservedMessages, StayBelowTheProgramsOwnNumbers) {
  EXPECT_EQ(WM_CLOSE, 16u);
  for (auto m : {WM_CLOSE, kBusShow, kBusHide, kBusMinimise, kBusRestore, kBusPlace}) EXPECT_LT(m, 1024u);
}

}  // namespace
}  // namespace corvel::platform
