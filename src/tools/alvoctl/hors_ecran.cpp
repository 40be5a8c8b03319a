#include <cstdlib>

#include <QByteArray>

#include "commands.hpp"

namespace corvel::alvoctl {

// Pictures are drawn off screen: without a display the command must not need one.
void dessiner_sans_ecran() {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr)
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace corvel::alvoctl
