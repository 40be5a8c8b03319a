#pragma once
// Serial ports keep their Windows names ("COM1" ... "COM30") in the tables; the
// registry maps each name to a device path (key kKeyCorvel, section
// kSectionPorts, e.g. "COM1" = "/dev/ttyUSB0"). A name without a mapping, and
// "COM" alone, is a port that is not available.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::platform {

class Registry;

inline constexpr int kComPortCount = 30;

// "COM1", "COM2", ... "COM30", in order.
std::vector<std::string> com_port_names();

// The port number of "COM1" ... "COM30" (compared without case), else nullopt.
std::optional<int> com_port_number(std::string_view name);

struct ComPortLookup {
  std::optional<std::string> device;  // set when the port is available
  std::string reason;                 // why it is not, when device is empty
};

// The device path of `com_name`, or why the port is not available: "COM"
// alone, a name outside "COM1" ... "COM30", or no (or an empty) mapping.
ComPortLookup look_up_com_port(const Registry& registry, std::string_view com_name);

// Sets (or, with an empty device, removes) the mapping of `com_name`. Throws
// std::invalid_argument for a name outside "COM1" ... "COM30".
void set_com_port_device(Registry& registry, std::string_view com_name, std::string_view device);

}  // namespace corvel::platform
