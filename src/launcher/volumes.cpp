/*
 * Keeps the mounted volumes whose root lies under a usual removable-media folder, in the order
 * they are given.
 */
#include "launcher/volumes.hpp"

namespace corvel::launcher {

std::vector<std::filesystem::path> volumes_amovibles(const QList<QStorageInfo>& volumes) {
  std::vector<std::filesystem::path> r;
  for (const auto& v : volumes) {
    const QString racine = v.rootPath();
    // Invalid or not-ready volumes are skipped. Because of the trailing slash, a root that is
    // "/mnt" itself is not kept.
    if (!v.isValid() || !v.isReady()) continue;
    if (racine.startsWith(QStringLiteral("/media/")) || racine.startsWith(QStringLiteral("/run/media/")) ||
        racine.startsWith(QStringLiteral("/mnt/")))
      r.emplace_back(racine.toStdString());
  }
  return r;
}

std::vector<std::filesystem::path> volumes_amovibles() { return volumes_amovibles(QStorageInfo::mountedVolumes()); }

}  // namespace corvel::launcher
