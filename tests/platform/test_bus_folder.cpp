// The bus runtime folder: where it is and which folders are refused.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>
#include <string>

#include "platform/bus_client.hpp"
#include "platform/bus_runtime.hpp"
#include "platform/bus_server.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;

// Saves and restores the variables that choose the folder.
class RuntimeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    for (const char* name : {"CORVEL_RUNTIME_DIR", "XDG_RUNTIME_DIR"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }
  fs::path dir() const { return temp_.path().toStdString(); }
  static mode_t mode_of(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
  }
  QTemporaryDir temp_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(RuntimeFolder, OverrideIsCreatedPrivate) {
  const fs::path folder = dir() / "deep" / "run";
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  EXPECT_EQ(bus_runtime_folder(), folder);
  EXPECT_EQ(mode_of(folder), 0700u);
}

TEST_F(RuntimeFolder, XdgRuntimeDirGetsACorvelSubfolder) {
  ::unsetenv("CORVEL_RUNTIME_DIR");
  ::setenv("XDG_RUNTIME_DIR", dir().c_str(), 1);
  EXPECT_EQ(bus_runtime_folder(), dir() / "corvel");
  EXPECT_EQ(mode_of(dir() / "corvel"), 0700u);
}

TEST_F(RuntimeFolder, WithoutXdgTheFolderIsPerUserInTmp) {
  ::unsetenv("CORVEL_RUNTIME_DIR");
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(bus_runtime_folder(), fs::path("/tmp/corvel-" + std::to_string(::geteuid())));
}

class WideFolder : public RuntimeFolder, public ::testing::WithParamInterface<mode_t> {};

TEST_P(WideFolder, IsRefusedByEveryOperation) {
  const fs::path folder = dir() / "run";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), GetParam());
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  EXPECT_THROW(bus_runtime_folder(), BusError);
  EXPECT_THROW(find_window("alvo_exe"), BusError);
  EXPECT_THROW(list_titles(), BusError);
  EXPECT_THROW(post_message("alvo_exe", 1124), BusError);
  EXPECT_THROW(BusListener("alvo_exe"), BusError);
  try {
    bus_runtime_folder();
  } catch (const BusError& e) {
    EXPECT_NE(std::string(e.what()).find("0700"), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, WideFolder, ::testing::Values(0755, 0750, 0701, 0770, 0777, 01777));

TEST_F(RuntimeFolder, SymbolicLinkIsRefused) {
  fs::create_directory(dir() / "real");
  ::chmod((dir() / "real").c_str(), 0700);
  fs::create_directory_symlink(dir() / "real", dir() / "link");
  ::setenv("CORVEL_RUNTIME_DIR", (dir() / "link").c_str(), 1);
  EXPECT_THROW(bus_runtime_folder(), BusError);
}

TEST_F(RuntimeFolder, PlainFileIsRefused) {
  std::ofstream(dir() / "file") << "x";
  ::setenv("CORVEL_RUNTIME_DIR", (dir() / "file").c_str(), 1);
  EXPECT_THROW(bus_runtime_folder(), BusError);
}

TEST_F(RuntimeFolder, FolderOfAnotherUserIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a folder to another user needs root";
  const fs::path folder = dir() / "run";
  fs::create_directory(folder);
  ::chmod(folder.c_str(), 0700);
  ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
  ::setenv("CORVEL_RUNTIME_DIR", folder.c_str(), 1);
  try {
    bus_runtime_folder();
    ADD_FAILURE() << "a folder of uid 65534 was accepted";
  } catch (const BusError& e) {
    EXPECT_NE(std::string(e.what()).find("not owned"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace corvel::platform
