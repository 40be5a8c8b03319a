#include "platform/serial_settings.hpp"

#include <array>
#include <stdexcept>
#include <utility>

namespace corvel::platform {
namespace {

bool same_ascii_no_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

template <typename T, std::size_t N>
const T* find_text(const std::array<std::pair<std::string_view, T>, N>& table,
                   std::string_view text) {
  for (const auto& [name, value] : table)
    if (same_ascii_no_case(name, text)) return &value;
  return nullptr;
}

template <typename T, std::size_t N>
[[noreturn]] void unknown_text(std::string_view field, std::string_view text,
                               const std::array<std::pair<std::string_view, T>, N>& table) {
  std::string accepted;
  for (const auto& entry : table) {
    if (!accepted.empty()) accepted += ", ";
    accepted += '"';
    accepted += entry.first;
    accepted += '"';
  }
  throw std::invalid_argument("serial settings: unknown \"" + std::string(field) + "\" text \"" +
                              std::string(text) + "\" (expected one of " + accepted + ")");
}

// The rates of the table's picker; 0 stands for "Custom".
constexpr std::array<std::pair<std::string_view, std::int32_t>, 16> kRates{{
    {"Custom", 0},     {"110", 110},       {"300", 300},       {"600", 600},
    {"1200", 1200},    {"2400", 2400},     {"4800", 4800},     {"9600", 9600},
    {"14400", 14400},  {"19200", 19200},   {"38400", 38400},   {"56000", 56000},
    {"57600", 57600},  {"115200", 115200}, {"128000", 128000}, {"256000", 256000},
}};
constexpr std::array<std::pair<std::string_view, int>, 4> kDataBits{{
    {"5", 5}, {"6", 6}, {"7", 7}, {"8", 8},
}};
constexpr std::array<std::pair<std::string_view, Parity>, 5> kParities{{
    {"None", Parity::None},
    {"Odd", Parity::Odd},
    {"Even", Parity::Even},
    {"Mark", Parity::Mark},
    {"Space", Parity::Space},
}};
constexpr std::array<std::pair<std::string_view, StopBits>, 3> kStopBits{{
    {"1", StopBits::One},
    {"1.5", StopBits::OneAndHalf},
    {"2", StopBits::Two},
}};
// "Custom" is no preset: the flow control stays as it is.
struct FlowChoice {
  bool preset;
  FlowControl value;
};
constexpr std::array<std::pair<std::string_view, FlowChoice>, 4> kFlows{{
    {"Hardware", {true, FlowControl::Hardware}},
    {"Software", {true, FlowControl::Software}},
    {"None", {true, FlowControl::None}},
    {"Custom", {false, FlowControl::None}},
}};

}  // namespace

void apply_baud_rate_text(SerialSettings& settings, std::string_view text) {
  const std::int32_t* rate = find_text(kRates, text);
  if (!rate) unknown_text("Vitesse", text, kRates);
  if (*rate != 0) settings.baud_rate = *rate;
}

void apply_data_bits_text(SerialSettings& settings, std::string_view text) {
  const int* bits = find_text(kDataBits, text);
  if (!bits) unknown_text("Bits", text, kDataBits);
  settings.data_bits = *bits;
}

void apply_parity_text(SerialSettings& settings, std::string_view text) {
  const Parity* parity = find_text(kParities, text);
  if (!parity) unknown_text("Parite", text, kParities);
  settings.parity = *parity;
}

void apply_stop_bits_text(SerialSettings& settings, std::string_view text) {
  const StopBits* stop = find_text(kStopBits, text);
  if (!stop) unknown_text("Bitstop", text, kStopBits);
  settings.stop_bits = *stop;
}

void apply_flow_control_text(SerialSettings& settings, std::string_view text) {
  const FlowChoice* flow = find_text(kFlows, text);
  if (!flow) unknown_text("Flowcontrol", text, kFlows);
  if (flow->preset) settings.flow_control = flow->value;
}

SerialSettings settings_from_texts(const SerialSettingTexts& texts, SerialSettings base) {
  apply_baud_rate_text(base, texts.vitesse);
  apply_data_bits_text(base, texts.bits);
  apply_parity_text(base, texts.parite);
  apply_stop_bits_text(base, texts.bitstop);
  apply_flow_control_text(base, texts.flowcontrol);
  return base;
}

}  // namespace corvel::platform
