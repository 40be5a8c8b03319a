// Program lookup, detached start and opening documents.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/process_lookup.hpp"
#include "platform/qt/process_start.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_script(const fs::path& file, const std::string& body) {
  std::ofstream(file) << "#!/bin/sh\n" << body;
  fs::permissions(file, fs::perms::owner_all);
}

// Waits for a file written by a started program to be complete.
bool wait_for_file(const fs::path& file, const std::string& end_marker) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (read(file).find(end_marker) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ProgramLookup : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    for (const char* d : {"exe", "data", "path1", "path2"}) fs::create_directory(dir() / d);
    search_.executable_folder = dir() / "exe";
    search_.data_folder = dir() / "data";
    search_.path_variable = (dir() / "path1").string() + "::" + (dir() / "path2").string();
  }
  fs::path dir() const { return temp_.path().toStdString(); }
  QTemporaryDir temp_;
  ProgramSearch search_;
};

TEST_F(ProgramLookup, ExeSuffixOfAnyCaseIsDropped) {
  write_script(dir() / "exe" / "centrale", "");
  for (const char* name : {"centrale.exe", "centrale.EXE", "centrale.Exe", "centrale"})
    EXPECT_EQ(resolve_program(name, search_), dir() / "exe" / "centrale") << name;
}

TEST_F(ProgramLookup, BesideTheExecutableComesBeforeTheDataFolderAndPath) {
  write_script(dir() / "exe" / "outil", "");
  write_script(dir() / "data" / "outil", "");
  write_script(dir() / "path1" / "outil", "");
  EXPECT_EQ(resolve_program("outil.exe", search_), dir() / "exe" / "outil");
}

TEST_F(ProgramLookup, DataFolderComesBeforePath) {
  write_script(dir() / "data" / "outil", "");
  write_script(dir() / "path2" / "outil", "");
  EXPECT_EQ(resolve_program("outil.exe", search_), dir() / "data" / "outil");
}

TEST_F(ProgramLookup, PathEntriesAreSearchedInOrder) {
  write_script(dir() / "path2" / "outil", "");
  EXPECT_EQ(resolve_program("outil.exe", search_), dir() / "path2" / "outil");
  write_script(dir() / "path1" / "outil", "");
  EXPECT_EQ(resolve_program("outil.exe", search_), dir() / "path1" / "outil");
}

TEST_F(ProgramLookup, InstallationNamesMatchWithoutCase) {
  write_script(dir() / "data" / "alvogrib", "");
  EXPECT_EQ(resolve_program("AlvoGrib.exe", search_), dir() / "data" / "alvogrib");
  write_script(dir() / "path2" / "centrale", "");  // "Centrale" as alvo_exe names it, found on PATH
  EXPECT_EQ(resolve_program("Centrale", search_), dir() / "path2" / "centrale");
}

TEST_F(ProgramLookup, NameWithAFolderIsTakenBelowTheDataFolder) {
  fs::create_directory(dir() / "data" / "util");
  write_script(dir() / "data" / "util" / "simu", "");
  write_script(dir() / "exe" / "simu", "");
  EXPECT_EQ(resolve_program("\\util\\simu.exe", search_), dir() / "data" / "util" / "simu");
}

TEST_F(ProgramLookup, AbsentProgramIsNotFoundWithoutError) {
  EXPECT_EQ(resolve_program("winvnc4.exe", search_), std::nullopt);
  EXPECT_EQ(resolve_program("", search_), std::nullopt);
  EXPECT_EQ(resolve_program(".exe", search_), std::nullopt);
}

TEST_F(ProgramLookup, FilesThatCannotRunAndFoldersAreSkipped) {
  std::ofstream(dir() / "exe" / "outil") << "not a program";
  fs::permissions(dir() / "exe" / "outil", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directory(dir() / "data" / "outil");
  write_script(dir() / "path1" / "outil", "");
  // Root may execute a file without x bits only when some x bit is set: none is.
  EXPECT_EQ(resolve_program("outil.exe", search_), dir() / "path1" / "outil");
}

TEST_F(ProgramLookup, StartPassesTheSplitArgumentsAndWorkingFolder) {
  const fs::path out = dir() / "out.txt";
  write_script(dir() / "exe" / "outil",
               "pwd > \"$OUT\"\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$OUT\"; done\necho end >> \"$OUT\"\n");
  fs::create_directory(dir() / "work dir");
  ::setenv("OUT", out.c_str(), 1);
  const auto result = start_program("Outil.exe  71402563 \"deux mots\" ;rm a\\\"b $(x)", dir() / "work dir", search_);
  ::unsetenv("OUT");
  ASSERT_EQ(result.status, StartStatus::started);
  EXPECT_GT(result.pid, 0);
  EXPECT_EQ(result.program, dir() / "exe" / "outil");
  ASSERT_TRUE(wait_for_file(out, "end\n"));
  EXPECT_EQ(read(out), (dir() / "work dir").string() + "\n[71402563]\n[deux mots]\n[;rm]\n[a\"b]\n[$(x)]\nend\n");
}

TEST_F(ProgramLookup, StartOfAnAbsentProgramReportsNotFound) {
  const auto result = start_program("ovantir.exe config", dir(), search_);
  EXPECT_EQ(result.status, StartStatus::not_found);
  EXPECT_EQ(result.pid, 0);
  EXPECT_EQ(start_program("", dir(), search_).status, StartStatus::not_found);
}

// open_document runs xdg-open; a stand-in on PATH records what it was given.
class OpenDocument : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    fs::create_directory(dir() / "bin");
    write_script(dir() / "bin" / "xdg-open",
                 "echo \"$#\" > \"$OUT\"\nprintf '%s\\n' \"$1\" >> \"$OUT\"\necho end >> \"$OUT\"\n");
    if (const char* p = std::getenv("PATH")) saved_path_ = p;
    ::setenv("PATH", ((dir() / "bin").string() + ":" + saved_path_).c_str(), 1);
    ::setenv("OUT", out().c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", saved_path_.c_str(), 1);
    ::unsetenv("OUT");
  }
  fs::path dir() const { return temp_.path().toStdString(); }
  fs::path out() const { return dir() / "out.txt"; }
  QTemporaryDir temp_;
  std::string saved_path_;
};

TEST_F(OpenDocument, PathWithShellCharactersIsOneArgument) {
  const std::string target = (dir() / "rapport du jour; rm -rf $(x) `y`.txt").string();
  ASSERT_TRUE(open_document(target));
  ASSERT_TRUE(wait_for_file(out(), "end\n"));
  EXPECT_EQ(read(out()), "1\n" + target + "\nend\n");
}

TEST_F(OpenDocument, RelativePathIsMadeAbsolute) {
  ASSERT_TRUE(open_document("aide/manuel.pdf"));
  ASSERT_TRUE(wait_for_file(out(), "end\n"));
  EXPECT_EQ(read(out()), "1\n" + (fs::current_path() / "aide/manuel.pdf").string() + "\nend\n");
}

TEST_F(OpenDocument, WebAddressIsPassedAsIs) {
  ASSERT_TRUE(open_document("http://www.example.com/a b?x=1&y=2"));
  ASSERT_TRUE(wait_for_file(out(), "end\n"));
  EXPECT_EQ(read(out()), "1\nhttp://www.example.com/a b?x=1&y=2\nend\n");
}

TEST_F(OpenDocument, EmptyTargetOpensNothing) { EXPECT_FALSE(open_document("")); }

}  // namespace
}  // namespace corvel::platform
