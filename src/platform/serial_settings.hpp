#pragma once
// Serial port settings as the port configuration table holds them: texts
// ("Vitesse", "Bits", "Parite", "Bitstop", "Flowcontrol") turned into a plain
// struct that the serial link applies to its port.
#include <cstdint>
#include <string>
#include <string_view>

namespace corvel::platform {

enum class Parity { None, Odd, Even, Mark, Space };
enum class StopBits { One, OneAndHalf, Two };
enum class FlowControl { None, Hardware, Software };

// Every port starts as 9600 baud, 8 data bits, no parity, one stop bit, no
// flow control, DTR and RTS disabled.
struct SerialSettings {
  std::int32_t baud_rate = 9600;
  int data_bits = 8;
  Parity parity = Parity::None;
  StopBits stop_bits = StopBits::One;
  FlowControl flow_control = FlowControl::None;
  bool dtr = false;
  bool rts = false;

  bool operator==(const SerialSettings&) const = default;
};

// The five setting texts of one row of the port configuration table.
struct SerialSettingTexts {
  std::string vitesse;      // "Custom", "110" ... "256000"
  std::string bits;         // "5" ... "8"
  std::string parite;       // "None", "Odd", "Even", "Mark", "Space"
  std::string bitstop;      // "1", "1.5", "2"
  std::string flowcontrol;  // "Hardware", "Software", "None", "Custom"
};

// Each applies one text to `settings`, as a choice in the matching picker
// does. Texts compare without ASCII case. "Custom" (rate or flow control)
// names a value set outside the table, so it keeps what `settings` holds.
// An unknown text throws std::invalid_argument naming the field, the text and
// the accepted texts; `settings` is then left unchanged.
void apply_baud_rate_text(SerialSettings& settings, std::string_view text);
void apply_data_bits_text(SerialSettings& settings, std::string_view text);
void apply_parity_text(SerialSettings& settings, std::string_view text);
void apply_stop_bits_text(SerialSettings& settings, std::string_view text);
void apply_flow_control_text(SerialSettings& settings, std::string_view text);

// All five texts over `base`; the first unknown text throws as above and
// nothing is returned.
SerialSettings settings_from_texts(const SerialSettingTexts& texts, SerialSettings base = {});

}  // namespace corvel::platform
