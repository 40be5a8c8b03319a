#pragma once
// Starting programs by command line and opening documents with the desktop,
// never through a shell.
#include <QtGlobal>

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/process_lookup.hpp"

namespace corvel::platform {

enum class StartStatus {
  started,
  not_found,  // no such program: outside programs may be absent, skip silently
  failed,     // found but could not be started
};

struct StartResult {
  StartStatus status = StartStatus::not_found;
  qint64 pid = 0;
  std::filesystem::path program;  // the file that was found
};

// Splits a Windows command line, resolves its program and starts it detached
// in `working_folder` (the current directory when empty). The program finds
// the starter's application name in its environment (started_by()).
StartResult start_program(std::string_view command_line, const std::filesystem::path& working_folder,
                          const ProgramSearch& search);
StartResult start_program(std::string_view command_line, const std::filesystem::path& working_folder = {});

// The application name of the program that started this one through
// start_program; empty when it was started otherwise.
std::string started_by();

// Opens a document or web address with the desktop's default handler:
// xdg-open with the target as its single argument (a relative path is made
// absolute first), or QDesktopServices when xdg-open is missing. False when
// nothing could be started.
bool open_document(std::string_view target);

}  // namespace corvel::platform
