#include "platform/qt/process_start.hpp"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <cstdlib>
#include <system_error>

#include "platform/process_args.hpp"

namespace corvel::platform {
namespace {

// Where a started program finds the application name of its starter.
constexpr const char* kStartedBy = "CORVEL_STARTED_BY";

QString to_qstring(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

bool has_scheme(std::string_view target) {
  // "http://...", "mailto:..."; a single letter before ':' would be a Windows drive.
  const auto colon = target.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const char c = target[i];
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
    if (!ok) return false;
  }
  return true;
}

}  // namespace

StartResult start_program(std::string_view command_line, const std::filesystem::path& working_folder,
                          const ProgramSearch& search) {
  const auto args = split_command_line(command_line);
  StartResult result;
  if (args.empty()) return result;
  const auto program = resolve_program(args.front(), search);
  if (!program) return result;
  result.program = *program;

  QProcess process;
  process.setProgram(QString::fromStdString(program->string()));
  QStringList arguments;
  for (std::size_t i = 1; i < args.size(); ++i) arguments << QString::fromStdString(args[i]);
  process.setArguments(arguments);
  if (!working_folder.empty()) process.setWorkingDirectory(QString::fromStdString(working_folder.string()));
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QString::fromLatin1(kStartedBy), QCoreApplication::applicationName());
  process.setProcessEnvironment(environment);
  qint64 pid = 0;
  if (!process.startDetached(&pid)) {
    result.status = StartStatus::failed;
    return result;
  }
  result.status = StartStatus::started;
  result.pid = pid;
  return result;
}

StartResult start_program(std::string_view command_line, const std::filesystem::path& working_folder) {
  return start_program(command_line, working_folder, ProgramSearch::current());
}

std::string started_by() {
  const char* name = std::getenv(kStartedBy);
  return name ? std::string(name) : std::string();
}

bool open_document(std::string_view target) {
  if (target.empty()) return false;
  QString argument;
  QUrl url;
  if (has_scheme(target)) {
    argument = to_qstring(target);
    url = QUrl(argument);
  } else {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(std::filesystem::path(std::string(target)), ec);
    if (ec) return false;
    argument = QString::fromStdString(absolute.string());
    url = QUrl::fromLocalFile(argument);
  }
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (!opener.isEmpty()) return QProcess::startDetached(opener, {argument});
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return QDesktopServices::openUrl(url);
  return false;
}

}  // namespace corvel::platform
