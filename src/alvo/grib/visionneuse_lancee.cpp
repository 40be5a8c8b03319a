#include "alvo/grib/visionneuse_lancee.hpp"

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace corvel::alvo::grib {

void VisionneuseLancee::noter(std::int64_t pid, const std::filesystem::path& programme) {
  std::error_code ec;
  executable_ = std::filesystem::canonical(programme, ec);
  pid_ = ec ? 0 : pid;
}

bool VisionneuseLancee::en_cours() const {
  if (pid_ <= 0) return false;
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(pid_) + "/exe", ec);
  return !ec && exe == executable_;
}

void VisionneuseLancee::terminer() {
  if (en_cours()) ::kill(static_cast<pid_t>(pid_), SIGTERM);
  pid_ = 0;
}

}  // namespace corvel::alvo::grib
