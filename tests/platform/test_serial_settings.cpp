// Port settings come from table texts; an unknown text must be reported with
// the field it came from and must not half-change the settings.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/serial_settings.hpp"

namespace corvel::platform {
namespace {

TEST(SerialSettings, DefaultsAre9600EightNoneOneWithoutFlowControlOrLineSignals) {
  const SerialSettings s;
  EXPECT_EQ(s.baud_rate, 9600);
  EXPECT_EQ(s.data_bits, 8);
  EXPECT_EQ(s.parity, Parity::None);
  EXPECT_EQ(s.stop_bits, StopBits::One);
  EXPECT_EQ(s.flow_control, FlowControl::None);
  EXPECT_FALSE(s.dtr);
  EXPECT_FALSE(s.rts);
}

TEST(SerialSettings, EveryRateTextGivesItsRate) {
  for (int rate : {110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600,
                   115200, 128000, 256000}) {
    SerialSettings s;
    apply_baud_rate_text(s, std::to_string(rate));
    EXPECT_EQ(s.baud_rate, rate);
  }
}

TEST(SerialSettings, CustomRateKeepsTheRateInPlace) {
  SerialSettings s;
  s.baud_rate = 4800;
  apply_baud_rate_text(s, "Custom");
  EXPECT_EQ(s.baud_rate, 4800);
}

TEST(SerialSettings, FullRowOfTextsIsApplied) {
  struct Row {
    SerialSettingTexts texts;
    SerialSettings expected;
  };
  const std::vector<Row> rows = {
      {{"4800", "8", "None", "1", "None"}, {4800, 8, Parity::None, StopBits::One, FlowControl::None}},
      {{"38400", "7", "Even", "2", "Hardware"},
       {38400, 7, Parity::Even, StopBits::Two, FlowControl::Hardware}},
      {{"110", "5", "Mark", "1.5", "Software"},
       {110, 5, Parity::Mark, StopBits::OneAndHalf, FlowControl::Software}},
      {{"115200", "6", "Odd", "1", "None"}, {115200, 6, Parity::Odd, StopBits::One, FlowControl::None}},
      {{"9600", "8", "Space", "1", "Custom"}, {9600, 8, Parity::Space, StopBits::One, FlowControl::None}},
      {{"57600", "8", "even", "1", "hardware"},  // case as a hand-edited table may have it
       {57600, 8, Parity::Even, StopBits::One, FlowControl::Hardware}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(settings_from_texts(row.texts), row.expected) << row.texts.vitesse << " " << row.texts.parite;
  }
}

TEST(SerialSettings, CustomFlowControlKeepsTheFlowControlInPlace) {
  SerialSettings base;
  base.flow_control = FlowControl::Software;
  const SerialSettings s = settings_from_texts({"9600", "8", "None", "1", "Custom"}, base);
  EXPECT_EQ(s.flow_control, FlowControl::Software);
}

TEST(SerialSettings, UnknownTextIsRejectedNamingFieldAndText) {
  struct Bad {
    SerialSettingTexts texts;
    const char* field;
    const char* text;
  };
  const std::vector<Bad> bad = {
      {{"9601", "8", "None", "1", "None"}, "Vitesse", "9601"},
      {{"", "8", "None", "1", "None"}, "Vitesse", "\"\""},
      {{"9600", "9", "None", "1", "None"}, "Bits", "9"},
      {{"9600", "8", "Aucune", "1", "None"}, "Parite", "Aucune"},
      {{"9600", "8", "None", "1,5", "None"}, "Bitstop", "1,5"},
      {{"9600", "8", "None", "1", "XonXoff"}, "Flowcontrol", "XonXoff"},
      {{"9600 ", "8", "None", "1", "None"}, "Vitesse", "9600 "},
  };
  for (const Bad& b : bad) {
    try {
      settings_from_texts(b.texts);
      ADD_FAILURE() << "accepted " << b.field << " = " << b.text;
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(b.field), std::string::npos) << message;
      EXPECT_NE(message.find(b.text), std::string::npos) << message;
    }
  }
}

TEST(SerialSettings, RejectedTextLeavesSettingsUnchanged) {
  SerialSettings s;
  s.parity = Parity::Odd;
  const SerialSettings before = s;
  EXPECT_THROW(apply_parity_text(s, "Bad"), std::invalid_argument);
  EXPECT_THROW(apply_data_bits_text(s, "4"), std::invalid_argument);
  EXPECT_THROW(apply_stop_bits_text(s, "3"), std::invalid_argument);
  EXPECT_THROW(apply_flow_control_text(s, ""), std::invalid_argument);
  EXPECT_THROW(apply_baud_rate_text(s, "fast"), std::invalid_argument);
  EXPECT_EQ(s, before);
}

}  // namespace
}  // namespace corvel::platform
