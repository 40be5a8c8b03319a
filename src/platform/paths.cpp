#include "platform/paths.hpp"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.hpp"
#include "platform/text.hpp"

namespace corvel::platform {

namespace {

std::vector<std::string> split_components(std::string_view relative) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(std::move(cur));
      cur.clear();
    } else {
      cur.push_back(c);
    }
  }
  if (!cur.empty()) parts.push_back(std::move(cur));
  return parts;
}

// The entry of `dir` that is `name` without case: the exact spelling first,
// then the lower-case one, then the first in name order (so that every
// program picks the same one).
std::optional<std::string> find_entry(const std::filesystem::path& dir, const std::string& name) {
  std::error_code ec;
  if (std::filesystem::exists(dir / name, ec)) return name;
  std::string want = fold_case(name);
  if (std::filesystem::exists(dir / want, ec)) return want;
  std::optional<std::string> best;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string entry = it->path().filename().string();
    if (fold_case(entry) == want && (!best || entry < *best)) best = entry;
  }
  return best;
}

}  // namespace

std::filesystem::path resolve_path(const std::filesystem::path& base, std::string_view relative) {
  std::filesystem::path out = base;
  bool missing = false;
  for (const auto& part : split_components(relative)) {
    if (part == ".") continue;
    if (part == "..") {
      out = out.parent_path();
      continue;
    }
    if (!missing) {
      if (auto found = find_entry(out, part)) {
        out /= *found;
        continue;
      }
      missing = true;
    }
    out /= fold_case(part);
  }
  return out;
}

std::filesystem::path data_path(std::string_view relative) {
  return resolve_path(std::filesystem::current_path(), relative);
}

std::filesystem::path common_folder() {
  std::string set = Registry().read_string(kKeyCorvel, "Chemins", "Commun", "");
  if (!set.empty()) return set;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::filesystem::path(xdg) / "corvel" / "commun";
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "corvel" / "commun";
}

std::filesystem::path executable_folder() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::filesystem::current_path();
  return exe.parent_path();
}

}  // namespace corvel::platform
