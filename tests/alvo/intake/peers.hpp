#pragma once
// Running the outside programs the intake is checked against.
#include <filesystem>
#include <string>
#include <vector>

// Runs `command` through /bin/sh and returns its standard output; throws
// std::runtime_error when it cannot start or exits non-zero (unless
// `any_status`).
std::string run_command(const std::string& command, bool any_status = false);

// Whether a program is on the PATH.
bool has_program(const std::string& name);

std::string shell_quote(const std::string& s);
std::vector<std::string> read_lines(const std::filesystem::path& file);
