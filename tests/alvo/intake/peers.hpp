#pragma once
// Running the outside programs the intake is checked against, and our own
// reading of the same recordings.
#include <filesystem>
#include <string>
#include <vector>

#include "alvo/targets/ais_message.hpp"

// Runs `command` through /bin/sh and returns its standard output; throws
// std::runtime_error when it cannot start or exits non-zero (unless
// `any_status`).
std::string run_command(const std::string& command, bool any_status = false);

// Whether a program is on the PATH.
bool has_program(const std::string& name);

std::string shell_quote(const std::string& s);
std::vector<std::string> read_lines(const std::filesystem::path& file);

// The AIS messages of a recording's lines, read as the intake and alvoctl ais
// read sentences: AIVDM/AIVDO only, checksum checked (fields after it
// ignored), fragments joined; every message decoded, whatever its type.
std::vector<corvel::alvo::targets::MessageAis> decode_ais_lines(const std::vector<std::string>& lines);
