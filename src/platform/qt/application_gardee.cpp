#include "platform/qt/application_gardee.hpp"

#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <cstdio>
#include <exception>
#include <filesystem>

namespace corvel::platform {
namespace {

constexpr const char* kUnknown = "exception inconnue";

void write_stderr(std::string_view program, std::string_view what) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(program.size()), program.data(), static_cast<int>(what.size()),
               what.data());
  std::fflush(stderr);
}

std::string program_name(int argc, char** argv) {
  if (argc < 1 || !argv || !argv[0]) return "programme";
  return std::filesystem::path(argv[0]).filename().string();
}

// A modal box nobody can see (offscreen or minimal platform, unattended
// runs) would hold the program forever.
bool screen_visible() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

ApplicationGardee::ApplicationGardee(int& argc, char** argv, std::string program)
    : QApplication(argc, argv), program_(program.empty() ? program_name(argc, argv) : std::move(program)) {}

bool ApplicationGardee::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    report(current_exception_text());
  }
  return false;
}

void ApplicationGardee::report(const std::string& what) {
  write_stderr(program_, what);
  if (!reporter_) return;
  if (QThread::currentThread() != thread()) {
    QMetaObject::invokeMethod(this, [this, what] { report_on_gui(what); }, Qt::QueuedConnection);
    return;
  }
  report_on_gui(what);
}

void ApplicationGardee::report_on_gui(const std::string& what) {
  if (!reporter_ || reporting_) return;
  reporting_ = true;
  try {
    reporter_(what);
  } catch (...) {
    write_stderr(program_, current_exception_text());
  }
  reporting_ = false;
}

ApplicationGardee* ApplicationGardee::current() { return dynamic_cast<ApplicationGardee*>(QCoreApplication::instance()); }

std::string current_exception_text() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return kUnknown;
  }
}

void report_current_exception(std::string_view context) {
  std::string what = current_exception_text();
  if (!context.empty()) what = std::string(context) + " : " + what;
  if (auto* app = ApplicationGardee::current()) {
    app->report(what);
    return;
  }
  const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
  write_stderr(name.isEmpty() ? std::string("programme") : name.toStdString(), what);
}

int run_guarded(std::string_view program, const std::function<int()>& steps) {
  try {
    return steps();
  } catch (...) {
    const std::string what = current_exception_text();
    write_stderr(program, what);
    if (screen_visible()) {
      QMessageBox::critical(nullptr, QString::fromUtf8(program.data(), static_cast<qsizetype>(program.size())),
                            QString::fromStdString(what));
    }
    return 1;
  }
}

}  // namespace corvel::platform
