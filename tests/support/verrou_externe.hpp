#pragma once
// Another program holding a table in an exclusive transaction, as a user's
// `sqlite3 bd/x.db 'BEGIN EXCLUSIVE;'` does: the sqlite3 shell when
// installed, else a child process on the SQLite library. Released at the
// latest when the object goes.
#include <QProcess>

#include <sys/types.h>

#include <filesystem>

namespace corvel::support {

class VerrouExterne {
 public:
  explicit VerrouExterne(const std::filesystem::path& table);
  ~VerrouExterne();
  VerrouExterne(const VerrouExterne&) = delete;
  VerrouExterne& operator=(const VerrouExterne&) = delete;

  // Whether a writer of this process would be kept out now.
  bool tenu() const;
  void liberer();

 private:
  std::filesystem::path table_;
  QProcess sqlite3_;
  pid_t enfant_ = -1;
  int tube_ = -1;
};

}  // namespace corvel::support
