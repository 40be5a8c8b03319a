// CopyFile / DeleteFile counterparts.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/process_files.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

class FileServices : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.isValid()); }
  fs::path dir() const { return temp_.path().toStdString(); }
  QTemporaryDir temp_;
};

TEST_F(FileServices, CopyCreatesTheTargetWithTheSameBytes) {
  write(dir() / "a.txt", std::string("ligne\r\n\0fin", 11));
  ASSERT_TRUE(copy_file(dir() / "a.txt", dir() / "b.txt", true));
  EXPECT_EQ(read(dir() / "b.txt"), std::string("ligne\r\n\0fin", 11));
}

TEST_F(FileServices, FailIfExistsKeepsTheExistingTarget) {
  write(dir() / "a.txt", "new");
  write(dir() / "b.txt", "old");
  EXPECT_FALSE(copy_file(dir() / "a.txt", dir() / "b.txt", true));
  EXPECT_EQ(read(dir() / "b.txt"), "old");
}

TEST_F(FileServices, CopyWithoutFailIfExistsReplacesTheTarget) {
  write(dir() / "a.txt", "new");
  write(dir() / "b.txt", "older and longer");
  EXPECT_TRUE(copy_file(dir() / "a.txt", dir() / "b.txt", false));
  EXPECT_EQ(read(dir() / "b.txt"), "new");
}

TEST_F(FileServices, CopyOfAMissingSourceFailsWithoutThrowing) {
  EXPECT_FALSE(copy_file(dir() / "absent.txt", dir() / "b.txt", false));
  EXPECT_FALSE(fs::exists(dir() / "b.txt"));
}

TEST_F(FileServices, CopyOntoItselfFailsAndKeepsTheFile) {
  write(dir() / "a.txt", "keep");
  EXPECT_FALSE(copy_file(dir() / "a.txt", dir() / "a.txt", false));
  EXPECT_EQ(read(dir() / "a.txt"), "keep");
}

TEST_F(FileServices, CopyIntoAMissingFolderFails) {
  write(dir() / "a.txt", "x");
  EXPECT_FALSE(copy_file(dir() / "a.txt", dir() / "nowhere" / "b.txt", false));
}

TEST_F(FileServices, DeleteRemovesAFile) {
  write(dir() / "nmea.txt", "$GPRMC");
  EXPECT_TRUE(delete_file(dir() / "nmea.txt"));
  EXPECT_FALSE(fs::exists(dir() / "nmea.txt"));
}

TEST_F(FileServices, DeleteOfAMissingFileReportsFailureWithoutThrowing) {
  EXPECT_FALSE(delete_file(dir() / "nmea.txt"));
}

TEST_F(FileServices, DeleteNeverRemovesAFolder) {
  fs::create_directory(dir() / "bd");
  EXPECT_FALSE(delete_file(dir() / "bd"));
  EXPECT_TRUE(fs::is_directory(dir() / "bd"));
}

}  // namespace
}  // namespace corvel::platform
