// repetiteurs: the instrument strip docked beside alvo_exe. Started by
// alvo_exe with its token; anything else ends it at once.
#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/qt/bus_endpoint.hpp"
#include "repetiteurs/jetons.hpp"
#include "repetiteurs/ui/tvoile.hpp"
#include "shared/contrats/messages.hpp"

int main(int argc, char** argv) {
  const auto mode = corvel::repetiteurs::mode_jeton(argc, argv);
  if (!mode) return 0;
  QApplication app(argc, argv);
  const std::string_view titre = corvel::contrats::kTitreRepetiteurs;
  QApplication::setApplicationName(QString::fromUtf8(titre.data(), static_cast<qsizetype>(titre.size())));

  const QRect g = QGuiApplication::primaryScreen()->geometry();
  corvel::repetiteurs::Tvoile form({std::filesystem::current_path(), *mode, {g.width(), g.height()}});
  return corvel::platform::run_on_bus("repetiteurs", titre, &form,
                                      [&form](const corvel::platform::BusMessage& m) { return form.message(m); },
                                      [&form] { form.show(); });
}
