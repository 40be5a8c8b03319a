#include "platform/com_ports.hpp"

#include <charconv>
#include <stdexcept>

#include "platform/registry.hpp"

namespace corvel::platform {

std::vector<std::string> com_port_names() {
  std::vector<std::string> names;
  names.reserve(kComPortCount);
  for (int n = 1; n <= kComPortCount; ++n) names.push_back("COM" + std::to_string(n));
  return names;
}

std::optional<int> com_port_number(std::string_view name) {
  if (name.size() < 4 || name.size() > 5) return std::nullopt;
  auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
  if (upper(name[0]) != 'C' || upper(name[1]) != 'O' || upper(name[2]) != 'M') return std::nullopt;
  const std::string_view digits = name.substr(3);
  if (digits.front() == '0') return std::nullopt;  // "COM01" is no port name
  int number = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (number < 1 || number > kComPortCount) return std::nullopt;
  return number;
}

ComPortLookup look_up_com_port(const Registry& registry, std::string_view com_name) {
  ComPortLookup lookup;
  const std::optional<int> number = com_port_number(com_name);
  if (!number) {
    lookup.reason = com_name == "COM"
                        ? "no serial port is assigned to this slot"
                        : "\"" + std::string(com_name) + "\" is not a port name (COM1 to COM" +
                              std::to_string(kComPortCount) + ")";
    return lookup;
  }
  const std::string canonical = "COM" + std::to_string(*number);
  std::string device = registry.read_string(kKeyCorvel, kSectionPorts, canonical, "");
  if (device.empty()) {
    lookup.reason = canonical + " is mapped to no device (registry " + std::string(kKeyCorvel) +
                    ", section " + std::string(kSectionPorts) + ")";
    return lookup;
  }
  lookup.device = std::move(device);
  return lookup;
}

void set_com_port_device(Registry& registry, std::string_view com_name, std::string_view device) {
  const std::optional<int> number = com_port_number(com_name);
  if (!number)
    throw std::invalid_argument("\"" + std::string(com_name) + "\" is not a port name (COM1 to COM" +
                                std::to_string(kComPortCount) + ")");
  const std::string canonical = "COM" + std::to_string(*number);
  if (device.empty()) {
    registry.remove(kKeyCorvel, kSectionPorts, canonical);
  } else {
    registry.write_string(kKeyCorvel, kSectionPorts, canonical, device);
  }
}

}  // namespace corvel::platform
