// "vtrack.dat" read field by field from bytes laid out by hand: offsets,
// little-endian doubles, the day-count date, the Windows-1252 name; files that
// are not one record give nothing or an error, never a half-read state.
#include "shared/contrats/vtrack.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "shared/date_time.hpp"
#include "temp_dir.hpp"

namespace corvel::contrats {
namespace {

void put(OctetsVtrack& r, std::size_t offset, double v) {
  auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i, bits >>= 8) r[offset + i] = static_cast<std::uint8_t>(bits & 0xFF);
}

OctetsVtrack record_type() {
  OctetsVtrack r{};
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

std::string text(const OctetsVtrack& r, std::size_t n = kTailleVtrack) {
  return std::string(reinterpret_cast<const char*>(r.data()), n);
}

TEST(ContratVtrack, EveryFieldIsReadAtItsOffset) {
  const EnregistrementVtrack e = decoder_vtrack(record_type());
  EXPECT_EQ(e.nom_wp, "WP7");
  EXPECT_EQ(shared::DateTime(e.date).to_civil(), (shared::CivilDateTime{2026, 12, 12, 12, 0, 0, 0}));
  EXPECT_EQ(e.depart.latitude, 47.1);
  EXPECT_EQ(e.depart.longitude, -3.1);
  EXPECT_EQ(e.wp.latitude, 47.5);
  EXPECT_EQ(e.wp.longitude, -2.25);
  EXPECT_EQ(e.navire.latitude, 47.2);
  EXPECT_EQ(e.navire.longitude, -3.0);
  EXPECT_EQ(e.depart_navire.distance, 1.5);
  EXPECT_EQ(e.depart_navire.cap, 80.0);
  EXPECT_EQ(e.depart_wp.distance, 20.0);
  EXPECT_EQ(e.depart_wp.cap, 51.0);
  EXPECT_EQ(e.navire_wp.distance, 12.345);
  EXPECT_EQ(e.navire_wp.cap, 45.68);
  EXPECT_EQ(e.vitesse_fond, 6.25);
  EXPECT_EQ(e.cap_fond, 40.0);
  EXPECT_EQ(e.xte, -0.05);
  EXPECT_EQ(e.pied.latitude, 47.21);
  EXPECT_EQ(e.pied.longitude, -3.01);
  EXPECT_EQ(e.navire_pied.distance, 0.05);
  EXPECT_EQ(e.navire_pied.cap, 358.5);
  EXPECT_EQ(e.variation, -3.0);
  EXPECT_TRUE(e.route_active());
}

TEST(ContratVtrack, EncodingGivesBackTheSameBytesWhereTheRecordIsWritten) {
  OctetsVtrack original = record_type();
  original[21] = original[22] = original[23] = 0;
  EXPECT_EQ(encoder_vtrack(decoder_vtrack(original)), original);
}

TEST(ContratVtrack, NameIsWindows1252OnDiskAndCutAtTwentyBytes) {
  OctetsVtrack r = record_type();
  r[0] = 6;
  std::memcpy(r.data() + 1, "Br\xE9hat", 6);
  EXPECT_EQ(decoder_vtrack(r).nom_wp, "Br\u00E9hat");

  EnregistrementVtrack e;
  e.nom_wp = "\u00C9tel \u00E9cluse du port nord";  // 24 characters, 24 bytes in Windows-1252
  const auto o = encoder_vtrack(e);
  ASSERT_EQ(o[0], 20);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(o.data()) + 1, 20), "\xC9tel \xE9" "cluse du port ");
  EXPECT_EQ(decoder_vtrack(o).nom_wp, "\u00C9tel \u00E9cluse du port ");
}

TEST(ContratVtrack, NameLongerThanTwentyIsACorruptRecord) {
  OctetsVtrack r = record_type();
  r[0] = 21;
  EXPECT_THROW(decoder_vtrack(r), ErreurVtrack);
  r[0] = 255;
  EXPECT_THROW(decoder_vtrack(r), ErreurVtrack);
  r[0] = 20;
  EXPECT_TRUE(decoder_vtrack(r).route_active());
  r[0] = 0;
  EXPECT_FALSE(decoder_vtrack(r).route_active());
}

TEST(ContratVtrack, FileOfTheWrongSizeIsRefusedAndMissingOrEmptyGivesNothing) {
  TempDir dir;
  const auto file = dir.path() / kFichierVtrack;
  EXPECT_FALSE(lire_vtrack(file).has_value());
  const OctetsVtrack r = record_type();
  struct Cas {
    std::size_t taille;
    bool erreur;
  };
  const Cas cas[] = {{0, false}, {1, true}, {100, true}, {207, true}};
  for (const auto& c : cas) {
    dir.write(kFichierVtrack, text(r, c.taille));
    if (c.erreur)
      EXPECT_THROW(lire_vtrack(file), ErreurVtrack) << c.taille;
    else
      EXPECT_FALSE(lire_vtrack(file).has_value()) << c.taille;
  }
  dir.write(kFichierVtrack, text(r));
  ASSERT_TRUE(lire_vtrack(file).has_value());
  EXPECT_EQ(lire_vtrack(file)->nom_wp, "WP7");
  // Two records: the first one counts.
  std::string two = text(r) + text(r);
  two[kTailleVtrack + 1] = 'X';
  dir.write(kFichierVtrack, two);
  EXPECT_EQ(lire_vtrack(file)->nom_wp, "WP7");
  // A bad name length is refused from a file too.
  OctetsVtrack bad = r;
  bad[0] = 21;
  dir.write(kFichierVtrack, text(bad));
  EXPECT_THROW(lire_vtrack(file), ErreurVtrack);
}

TEST(ContratVtrack, WrittenRecordReadsBackWhole) {
  TempDir dir;
  const auto file = dir.path() / kFichierVtrack;
  const EnregistrementVtrack e = decoder_vtrack(record_type());
  ecrire_vtrack(file, e);
  EXPECT_EQ(std::filesystem::file_size(file), kTailleVtrack);
  const auto lu = lire_vtrack(file);
  ASSERT_TRUE(lu.has_value());
  OctetsVtrack attendu = record_type();
  attendu[21] = attendu[22] = attendu[23] = 0;
  EXPECT_EQ(encoder_vtrack(*lu), attendu);
}

}  // namespace
}  // namespace corvel::contrats
