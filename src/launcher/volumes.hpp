#pragma once
// The removable volumes a backup can come from: the file systems mounted
// where the desktop mounts USB sticks and other removable media.
#include <QStorageInfo>

#include <filesystem>
#include <vector>

namespace corvel::launcher {

// Mounted, ready volumes below /media, /run/media or /mnt, in mount order.
std::vector<std::filesystem::path> volumes_amovibles();
// The same test on given volumes.
std::vector<std::filesystem::path> volumes_amovibles(const QList<QStorageInfo>& volumes);

}  // namespace corvel::launcher
