#include "platform/bus_client.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/bus_frame.hpp"
#include "platform/bus_socket.hpp"
#include "platform/text.hpp"

namespace corvel::platform {
namespace {

// How long a connect may wait while a receiver's accept queue is full.
constexpr std::chrono::milliseconds kConnectTimeout{1000};

// Endpoint file names in the folder whose titles match `title` without case.
std::vector<std::string> candidates(const std::filesystem::path& folder, std::string_view title) {
  const std::string wanted = fold_case(title);
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto decoded = decode_title(name);
    if (decoded && fold_case(*decoded) == wanted) names.push_back(name);
  }
  if (ec) throw BusError("cannot list bus runtime folder " + folder.string() + ": " + ec.message());
  // The exact spelling first.
  const std::string exact = encode_title(title);
  std::stable_partition(names.begin(), names.end(), [&](const std::string& n) { return n == exact; });
  return names;
}

// Connects to one endpoint file; a stale one is checked again under the
// folder lock (a registration may be between bind and listen) and removed.
UniqueFd connect_file(const std::filesystem::path& folder, const std::string& name,
                      std::chrono::milliseconds timeout) {
  auto c = connect_endpoint(folder, name, timeout);
  if (c.status == ConnectStatus::stale) {
    const BusFolderLock lock(folder);
    c = connect_endpoint(folder, name, timeout);
    if (c.status == ConnectStatus::stale) ::unlink((folder / name).c_str());
  }
  return c.status == ConnectStatus::connected ? std::move(c.fd) : UniqueFd{};
}

UniqueFd connect_title(std::string_view title, std::chrono::milliseconds timeout) {
  const auto folder = bus_runtime_folder();
  for (const auto& name : candidates(folder, title)) {
    if (auto fd = connect_file(folder, name, timeout)) return fd;
  }
  return {};
}

std::chrono::milliseconds connect_budget(std::chrono::milliseconds timeout) {
  return std::min(timeout, kConnectTimeout);
}

}  // namespace

bool find_window(std::string_view title) {
  if (title.empty()) return false;
  return static_cast<bool>(connect_title(title, kConnectTimeout));
}

std::vector<std::string> list_titles() {
  const auto folder = bus_runtime_folder();
  std::vector<std::pair<std::string, std::string>> found;  // title, file name
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (auto title = decode_title(name)) found.emplace_back(std::move(*title), name);
  }
  if (ec) throw BusError("cannot list bus runtime folder " + folder.string() + ": " + ec.message());
  std::vector<std::string> titles;
  for (auto& [title, name] : found) {
    if (connect_file(folder, name, kConnectTimeout)) titles.push_back(std::move(title));
  }
  std::sort(titles.begin(), titles.end());
  return titles;
}

bool post_message(std::string_view title, std::uint32_t msg, std::int64_t wparam, std::int64_t lparam) {
  if (title.empty()) return false;
  const auto fd = connect_title(title, kConnectTimeout);
  if (!fd) return false;
  const auto frame = encode_frame({FrameKind::post, {msg, wparam, lparam}});
  return write_all(fd.get(), frame.data(), frame.size(), std::chrono::steady_clock::now() + kConnectTimeout);
}

std::optional<std::int64_t> send_message(std::string_view title, std::uint32_t msg, std::int64_t wparam,
                                         std::int64_t lparam, std::chrono::milliseconds timeout) {
  if (title.empty()) return std::nullopt;
  const Deadline deadline = std::chrono::steady_clock::now() + timeout;
  const auto fd = connect_title(title, connect_budget(timeout));
  if (!fd) return std::nullopt;
  const auto frame = encode_frame({FrameKind::send, {msg, wparam, lparam}});
  if (!write_all(fd.get(), frame.data(), frame.size(), deadline)) return std::nullopt;
  ReplyBytes reply{};
  if (!read_exact(fd.get(), reply.data(), reply.size(), deadline)) return std::nullopt;
  return decode_reply(reply);
}

}  // namespace corvel::platform
