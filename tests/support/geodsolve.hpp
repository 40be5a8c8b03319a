#pragma once
// GeographicLib's GeodSolve as the reference for distances and azimuths on
// the WGS84 ellipsoid: one inverse problem per call.
#include <QByteArray>
#include <QProcess>
#include <QString>

#include <sstream>
#include <stdexcept>

#include "shared/types.hpp"

namespace corvel::support {

struct Geodesique {
  double distance = 0;  // NM
  double azimut = 0;    // initial azimuth, degrees 0-360
};

inline Geodesique geodsolve(const shared::t_position& a, const shared::t_position& b) {
  std::ostringstream args;
  args.precision(12);
  args << a.latitude << ' ' << a.longitude << ' ' << b.latitude << ' ' << b.longitude << '\n';
  QProcess p;
  p.start(QStringLiteral("GeodSolve"), {QStringLiteral("-i")});
  if (!p.waitForStarted(20000)) throw std::runtime_error("GeodSolve introuvable");
  p.write(QByteArray::fromStdString(args.str()));
  p.closeWriteChannel();
  p.waitForFinished(20000);
  std::istringstream out(p.readAllStandardOutput().toStdString());
  double azi1 = 0, azi2 = 0, s12 = 0;
  if (!(out >> azi1 >> azi2 >> s12)) throw std::runtime_error("réponse de GeodSolve illisible");
  return {s12 / 1852.0, azi1 < 0 ? azi1 + 360.0 : azi1};
}

}  // namespace corvel::support
