#include "platform/process_lookup.hpp"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "platform/paths.hpp"

namespace corvel::platform {
namespace {

std::string without_exe(std::string_view name) {
  std::string out(name);
  if (out.size() > 4) {
    std::string tail = out.substr(out.size() - 4);
    for (char& c : tail) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    if (tail == ".exe") out.resize(out.size() - 4);
  }
  return out;
}

bool is_executable_file(const std::filesystem::path& file) {
  std::error_code ec;
  return std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), X_OK) == 0;
}

std::optional<std::filesystem::path> below(const std::filesystem::path& folder, std::string_view relative) {
  if (folder.empty()) return std::nullopt;
  auto file = resolve_path(folder, relative);
  if (is_executable_file(file)) return file;
  return std::nullopt;
}

}  // namespace

ProgramSearch ProgramSearch::current() {
  ProgramSearch search;
  search.executable_folder = platform::executable_folder();
  std::error_code ec;
  search.data_folder = std::filesystem::current_path(ec);
  if (const char* path = std::getenv("PATH")) search.path_variable = path;
  return search;
}

std::optional<std::filesystem::path> resolve_program(std::string_view name, const ProgramSearch& search) {
  const std::string program = without_exe(name);
  if (program.empty()) return std::nullopt;
  if (program.front() == '/') {
    if (is_executable_file(program)) return std::filesystem::path(program);
    return std::nullopt;
  }
  if (program.find_first_of("\\/") != std::string::npos) return below(search.data_folder, program);

  if (auto file = below(search.executable_folder, program)) return file;
  if (auto file = below(search.data_folder, program)) return file;
  std::string_view rest = search.path_variable;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view entry = rest.substr(0, colon);
    rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    if (entry.empty()) continue;  // an empty entry would mean the current directory: already searched
    // Program names compare without case there too ("Centrale" starts centrale).
    if (auto file = below(std::filesystem::path(entry), program)) return file;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> resolve_program(std::string_view name) {
  return resolve_program(name, ProgramSearch::current());
}

}  // namespace corvel::platform
