// "vtrack.dat" read field by field from bytes laid out by hand: offsets,
// little-endian doubles, the day-count date; bad files leave the state alone.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "centrale/vtrack.hpp"
#include "temp_dir.hpp"

namespace corvel::centrale {
namespace {

using Record = std::array<unsigned char, kVtrackRecordSize>;

void put(Record& r, std::size_t offset, double v) {
  auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i, bits >>= 8) r[offset + i] = static_cast<unsigned char>(bits & 0xFF);
}

Record record_type() {
  Record r{};
  r[0] = 3;
  std::memcpy(r.data() + 1, "WP7", 3);
  r[21] = r[22] = r[23] = 0xAA;  // not written by the main program: ignored
  put(r, 24, 46368.5);           // 12/12/2026 12:00
  const double values[] = {47.1, -3.1, 47.5, -2.25, 47.2, -3.0, 1.5, 80.0, 20.0, 51.0, 12.345, 45.68,
                           0.0, 0.0, 6.25, 40.0, -0.05, 47.21, -3.01, 0.05, 358.5, -3.0};
  std::size_t offset = 32;
  for (double v : values) {
    put(r, offset, v);
    offset += 8;
  }
  return r;
}

void write_file(const std::filesystem::path& p, const void* data, std::size_t n) {
  std::ofstream out(p, std::ios::binary);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}

TEST(Vtrack, EveryFieldIsReadAtItsOffset) {
  const EtatRoute e = decode_vtrack(record_type());
  EXPECT_EQ(e.nom_wp, "WP7");
  EXPECT_EQ(e.date.to_civil(), (shared::CivilDateTime{2026, 12, 12, 12, 0, 0, 0}));
  EXPECT_EQ(e.depart.latitude, 47.1);
  EXPECT_EQ(e.depart.longitude, -3.1);
  EXPECT_EQ(e.wp.latitude, 47.5);
  EXPECT_EQ(e.wp.longitude, -2.25);
  EXPECT_EQ(e.navire.latitude, 47.2);
  EXPECT_EQ(e.depart_navire.longueur, 1.5);
  EXPECT_EQ(e.depart_navire.direction, 80.0);
  EXPECT_EQ(e.depart_wp.direction, 51.0);
  EXPECT_EQ(e.navire_wp.longueur, 12.345);
  EXPECT_EQ(e.navire_wp.direction, 45.68);
  EXPECT_EQ(e.fond.longueur, 6.25);
  EXPECT_EQ(e.fond.direction, 40.0);
  EXPECT_EQ(e.xte, -0.05);
  EXPECT_EQ(e.pied.longitude, -3.01);
  EXPECT_EQ(e.navire_pied.direction, 358.5);
  EXPECT_EQ(e.variation, -3.0);
  EXPECT_TRUE(e.route_active());
}

TEST(Vtrack, EncodingGivesBackTheSameBytesWhereTheRecordIsWritten) {
  Record original = record_type();
  original[21] = original[22] = original[23] = 0;
  EXPECT_EQ(encode_vtrack(decode_vtrack(original)), original);
}

TEST(Vtrack, NameLongerThanTwentyIsACorruptRecord) {
  Record r = record_type();
  r[0] = 21;
  EXPECT_THROW(decode_vtrack(r), VtrackError);
  r[0] = 0;
  EXPECT_FALSE(decode_vtrack(r).route_active());
}

TEST(Vtrack, FileOfTheWrongSizeIsRefusedAndMissingOrEmptyGivesNothing) {
  TempDir dir;
  const auto file = dir.path() / "vtrack.dat";
  EXPECT_FALSE(lire_vtrack(file).has_value());
  write_file(file, "", 0);
  EXPECT_FALSE(lire_vtrack(file).has_value());
  const Record r = record_type();
  write_file(file, r.data(), 100);
  EXPECT_THROW(lire_vtrack(file), VtrackError);
  write_file(file, r.data(), r.size());
  ASSERT_TRUE(lire_vtrack(file).has_value());
  EXPECT_EQ(lire_vtrack(file)->nom_wp, "WP7");
  // Two records: the first one counts.
  std::string two(reinterpret_cast<const char*>(r.data()), r.size());
  two += two;
  two[209] = 'X';
  write_file(file, two.data(), two.size());
  EXPECT_EQ(lire_vtrack(file)->nom_wp, "WP7");
}

}  // namespace
}  // namespace corvel::centrale
