// centrale: the NMEA multiplexer. Its command line is ignored; it runs in the
// current directory (the installation) and answers on the bus as "centrale".
#include <QApplication>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string_view>

#include "centrale/tf_mult.hpp"
#include "platform/qt/bus_endpoint.hpp"
#include "shared/contrats/messages.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string_view titre = corvel::contrats::kTitreCentrale;
  QApplication::setApplicationName(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())));
  // The window hides itself and refuses to close while the main program runs:
  // the end comes from its close handler only.
  QApplication::setQuitOnLastWindowClosed(false);

  // The window first (its tables exist once the title answers), then the title.
  corvel::centrale::Tf_mult form(std::filesystem::current_path());
  return corvel::platform::run_on_bus("centrale", titre, &form,
                                      [&form](const corvel::platform::BusMessage& m) { return form.message(m); },
                                      [&form] { form.show(); });
}
