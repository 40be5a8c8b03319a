#include "platform/process_args.hpp"

namespace corvel::platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> args;
  if (line.empty()) return args;
  std::size_t i = 0;

  // The program name.
  std::string program;
  if (line[0] == '"') {
    for (i = 1; i < line.size() && line[i] != '"'; ++i) program.push_back(line[i]);
    if (i < line.size()) ++i;  // the closing quote
  } else {
    while (i < line.size() && static_cast<unsigned char>(line[i]) > ' ') program.push_back(line[i++]);
  }
  args.push_back(std::move(program));
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size()) return args;

  std::string current;
  bool in_quotes = false;
  std::size_t backslashes = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (is_blank(c) && !in_quotes) {
      args.push_back(std::move(current));
      current.clear();
      backslashes = 0;
      while (i < line.size() && is_blank(line[i])) ++i;
      if (i == line.size()) return args;
      continue;
    }
    if (c == '\\') {
      current.push_back(c);
      ++backslashes;
      ++i;
      continue;
    }
    if (c == '"') {
      // The run of backslashes just copied is halved.
      current.resize(current.size() - (backslashes + 1) / 2);
      const bool escaped = backslashes % 2 == 1;
      backslashes = 0;
      ++i;
      if (escaped) {
        current.push_back('"');
        continue;
      }
      if (in_quotes && i < line.size() && line[i] == '"') {
        // A doubled quote inside quotes: a literal quote, quoting ends.
        current.push_back('"');
        in_quotes = false;
        ++i;
        continue;
      }
      in_quotes = !in_quotes;
      continue;
    }
    current.push_back(c);
    backslashes = 0;
    ++i;
  }
  args.push_back(std::move(current));
  return args;
}

}  // namespace corvel::platform
