#pragma once
// Splitting a Windows command line into arguments.
#include <string>
#include <string_view>
#include <vector>

namespace corvel::platform {

// Splits `command_line` as Windows' CommandLineToArgvW does:
// - the first argument is the program: up to the next quote when it starts
//   with one (backslashes are plain there), else up to the first character
//   at or below the space;
// - the others are separated by runs of spaces and tabs; a quote toggles
//   quoting; 2n backslashes before a quote give n backslashes and the quote
//   toggles, 2n+1 give n backslashes and a literal quote; backslashes not
//   before a quote are plain;
// - inside quotes, two quotes give a literal quote and end the quoting.
// An empty line gives no arguments (Windows would return the caller's path).
std::vector<std::string> split_command_line(std::string_view command_line);

}  // namespace corvel::platform
