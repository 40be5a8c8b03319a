#pragma once
// The calling side of the bus: what stands for FindWindow, PostMessage and
// SendMessage between the programs of the suite. Titles compare without case,
// as window titles do. Errors of the runtime folder throw BusError.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bus_message.hpp"
#include "platform/bus_runtime.hpp"

namespace corvel::platform {

inline constexpr std::chrono::milliseconds kDefaultSendTimeout{5000};

// True when an endpoint registered under `title` answers. An endpoint file
// left by a killed program is removed and reported absent.
bool find_window(std::string_view title);

// The exact titles of the endpoints that answer, sorted; stale files are
// removed on the way.
std::vector<std::string> list_titles();

// Delivers the message and returns at once; false when the title is absent.
bool post_message(std::string_view title, std::uint32_t msg, std::int64_t wparam = 0, std::int64_t lparam = 0);

// Delivers the message and waits, at most `timeout`, for the receiver to
// handle it. The receiver's result, or nothing when the title is absent or
// the wait ran out.
std::optional<std::int64_t> send_message(std::string_view title, std::uint32_t msg, std::int64_t wparam = 0,
                                         std::int64_t lparam = 0,
                                         std::chrono::milliseconds timeout = kDefaultSendTimeout);

}  // namespace corvel::platform
