#pragma once
// The application object of every program of the suite. An exception that
// escapes an event handler, a slot, a timer or a bus message handler would
// otherwise end the program through the event loop (an abort): here it is
// written on standard error ("<program>: <what>"), shown where the program
// chose (its status line), and the program goes on.
#include <QApplication>

#include <functional>
#include <string>
#include <string_view>

namespace corvel::platform {

class ApplicationGardee : public QApplication {
 public:
  // How the program shows a caught error to its user (a status line); called
  // on the GUI thread.
  using Reporter = std::function<void(const std::string&)>;

  // `program` heads what is written on standard error; empty: the
  // executable's file name.
  ApplicationGardee(int& argc, char** argv, std::string program = {});

  bool notify(QObject* receiver, QEvent* event) override;

  void set_reporter(Reporter reporter) { reporter_ = std::move(reporter); }
  const std::string& program() const { return program_; }

  // Writes "<program>: <what>" on standard error and hands `what` to the
  // reporter. Safe from any thread: the reporter runs on the GUI thread.
  void report(const std::string& what);

  // The running application when it is a guarded one.
  static ApplicationGardee* current();

 private:
  void report_on_gui(const std::string& what);

  std::string program_;
  Reporter reporter_;
  bool reporting_ = false;  // a reporter that throws is not reported again
};

// The exception being handled, as text ("exception inconnue" when it is no
// std::exception). Call inside a catch block only.
std::string current_exception_text();

// Reports the exception being handled (call inside a catch block) through
// the guarded application, prefixed by `context` ("message 1124 : ..."); on
// standard error only when the application is not a guarded one.
void report_current_exception(std::string_view context = {});

// Runs a program's start and main loop. An exception they let through is
// written on standard error ("<program>: <what>") and, when the program has
// widgets on a screen someone can see, shown in a message box; the program
// then ends with status 1 instead of an abort.
int run_guarded(std::string_view program, const std::function<int()>& steps);

}  // namespace corvel::platform
