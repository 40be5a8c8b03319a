// Port names of the tables map to devices through the registry; a name
// without a mapping must come out as an unavailable port, never as a device.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/com_ports.hpp"
#include "platform/registry.hpp"

namespace corvel::platform {
namespace {

namespace fs = std::filesystem;

// A registry of its own in a fresh configuration folder.
class ComPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    home_ = fs::temp_directory_path() /
            ("corvel-com-ports-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(home_);
    fs::create_directories(home_);
    ::setenv("CORVEL_CONFIG_HOME", home_.c_str(), 1);
    registry_ = std::make_unique<Registry>();
  }
  void TearDown() override {
    registry_.reset();
    ::unsetenv("CORVEL_CONFIG_HOME");
    std::error_code ignored;
    fs::remove_all(home_, ignored);
  }

  fs::path home_;
  std::unique_ptr<Registry> registry_;
};

TEST(ComPortNames, ListRunsFromCom1ToCom30InOrder) {
  const auto names = com_port_names();
  ASSERT_EQ(names.size(), 30u);
  EXPECT_EQ(names.front(), "COM1");
  EXPECT_EQ(names[9], "COM10");
  EXPECT_EQ(names.back(), "COM30");
}

TEST(ComPortNames, OnlyCom1ToCom30AreGivenANumber) {
  struct Case {
    const char* name;
    std::optional<int> number;
  };
  const Case cases[] = {
      {"COM1", 1},   {"COM9", 9},   {"COM30", 30},          {"com12", 12},
      {"COM", {}},   {"COM0", {}},  {"COM31", {}},          {"COM01", {}},
      {"COM1 ", {}}, {"LPT1", {}},  {"COM-1", {}},          {"", {}},
      {"COMX", {}},  {"COM100", {}}, {"/dev/ttyUSB0", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(com_port_number(c.name), c.number) << c.name;
}

TEST_F(ComPorts, MappedNameGivesItsDevice) {
  registry_->write_string(kKeyCorvel, kSectionPorts, "COM1", "/dev/ttyUSB0");
  registry_->write_string(kKeyCorvel, kSectionPorts, "COM30", "/tmp/pty/b");
  const ComPortLookup one = look_up_com_port(*registry_, "COM1");
  ASSERT_TRUE(one.device);
  EXPECT_EQ(*one.device, "/dev/ttyUSB0");
  const ComPortLookup thirty = look_up_com_port(*registry_, "COM30");
  ASSERT_TRUE(thirty.device);
  EXPECT_EQ(*thirty.device, "/tmp/pty/b");
}

TEST_F(ComPorts, RegistryWrittenByAnotherProgramIsSeen) {
  // The mapping is made by a configuration tool, not by the reader.
  {
    Registry writer;
    writer.write_string("SOFTWARE\\CORVEL", "ports", "com4", "/dev/ttyS3");
  }
  const ComPortLookup lookup = look_up_com_port(Registry(), "COM4");
  ASSERT_TRUE(lookup.device) << lookup.reason;
  EXPECT_EQ(*lookup.device, "/dev/ttyS3");
}

TEST_F(ComPorts, UnmappedNamesAreUnavailableWithAReason) {
  registry_->write_string(kKeyCorvel, kSectionPorts, "COM2", "");
  registry_->write_string(kKeyCorvel, kSectionAlvo, "COM3", "/dev/ttyUSB3");  // wrong section
  for (const char* name : {"COM", "COM1", "COM2", "COM3", "COM31", "LPT1", ""}) {
    const ComPortLookup lookup = look_up_com_port(*registry_, name);
    EXPECT_FALSE(lookup.device) << name;
    EXPECT_FALSE(lookup.reason.empty()) << name;
  }
  EXPECT_NE(look_up_com_port(*registry_, "COM1").reason.find("COM1"), std::string::npos);
}

TEST_F(ComPorts, SettingAMappingAndClearingIt) {
  set_com_port_device(*registry_, "com5", "/dev/ttyACM0");
  ComPortLookup lookup = look_up_com_port(*registry_, "COM5");
  ASSERT_TRUE(lookup.device);
  EXPECT_EQ(*lookup.device, "/dev/ttyACM0");
  EXPECT_EQ(registry_->read_string(kKeyCorvel, kSectionPorts, "COM5", ""), "/dev/ttyACM0");

  set_com_port_device(*registry_, "COM5", "");
  EXPECT_FALSE(look_up_com_port(*registry_, "COM5").device);
}

TEST_F(ComPorts, SettingAMappingForANonPortNameIsRefused) {
  EXPECT_THROW(set_com_port_device(*registry_, "COM", "/dev/ttyS0"), std::invalid_argument);
  EXPECT_THROW(set_com_port_device(*registry_, "COM31", "/dev/ttyS0"), std::invalid_argument);
  EXPECT_FALSE(registry_->exists(kKeyCorvel, kSectionPorts, "COM31"));
}

}  // namespace
}  // namespace corvel::platform
