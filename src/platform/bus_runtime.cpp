#include "platform/bus_runtime.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace corvel::platform {
namespace {

std::filesystem::path default_folder() {
  if (const char* dir = std::getenv("CORVEL_RUNTIME_DIR"); dir && *dir) return dir;
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return std::filesystem::path(dir) / "corvel";
  return "/tmp/corvel-" + std::to_string(::geteuid());
}

bool is_plain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void check_folder(const std::filesystem::path& folder) {
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0)
    throw BusError("bus runtime folder " + folder.string() + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) throw BusError("bus runtime folder " + folder.string() + " is not a folder");
  if (st.st_uid != ::geteuid())
    throw BusError("bus runtime folder " + folder.string() + " is not owned by this user (uid " +
                   std::to_string(::geteuid()) + ")");
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    throw BusError("bus runtime folder " + folder.string() + " has mode " + mode +
                   ": group and others must have no access (0700)");
  }
}

}  // namespace

std::filesystem::path bus_runtime_folder_path() { return default_folder(); }

std::filesystem::path bus_runtime_folder() {
  const std::filesystem::path folder = default_folder();
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0) {
    if (errno != ENOENT) throw BusError("bus runtime folder " + folder.string() + ": " + std::strerror(errno));
    std::error_code ec;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
      throw BusError("cannot create bus runtime folder " + folder.string() + ": " + std::strerror(errno));
  }
  check_folder(folder);
  return folder;
}

std::string encode_title(std::string_view title) {
  if (title.empty()) throw BusError("empty window title");
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(title.size() * 3);
  for (std::size_t i = 0; i < title.size(); ++i) {
    const auto c = static_cast<unsigned char>(title[i]);
    if (is_plain(c) && !(i == 0 && c == '.')) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xF]);
    }
  }
  return out;
}

std::optional<std::string> decode_title(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] != '%') {
      out.push_back(name[i]);
      continue;
    }
    if (i + 2 >= name.size()) return std::nullopt;
    const int hi = hex_value(name[i + 1]);
    const int lo = hex_value(name[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  // Only the canonical spelling names an endpoint.
  if (out.empty() || encode_title(out) != name) return std::nullopt;
  return out;
}

BusFolderLock::BusFolderLock(const std::filesystem::path& folder) {
  const auto file = folder / ".lock";
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) throw BusError("cannot open " + file.string() + ": " + std::strerror(errno));
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd_);
    throw BusError("cannot lock " + file.string() + ": " + std::strerror(err));
  }
}

BusFolderLock::~BusFolderLock() {
  if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace corvel::platform
