#include "verrou_externe.hpp"

#include <QStandardPaths>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "attente.hpp"

namespace corvel::support {

VerrouExterne::VerrouExterne(const std::filesystem::path& table) : table_(table) {
  const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
  if (!shell.isEmpty()) {
    sqlite3_.start(shell, {QString::fromStdString(table.string())});
    if (sqlite3_.waitForStarted(kAttenteMs)) sqlite3_.write("BEGIN EXCLUSIVE;\n");
    return;
  }
  int tube[2];
  if (::pipe(tube) != 0) return;
  enfant_ = ::fork();
  if (enfant_ == 0) {
    ::close(tube[1]);
    sqlite3* db = nullptr;
    if (sqlite3_open(table.c_str(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
      ::_exit(1);
    char c;
    while (::read(tube[0], &c, 1) > 0) {
    }  // held until the test closes its end
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    ::_exit(0);
  }
  ::close(tube[0]);
  tube_ = tube[1];
}

VerrouExterne::~VerrouExterne() { liberer(); }

bool VerrouExterne::tenu() const {
  sqlite3* db = nullptr;
  bool occupe = false;
  if (sqlite3_open(table_.c_str(), &db) == SQLITE_OK) {
    sqlite3_busy_timeout(db, 0);
    occupe = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_BUSY;
    if (!occupe) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
  sqlite3_close(db);
  return occupe;
}

void VerrouExterne::liberer() {
  if (sqlite3_.state() != QProcess::NotRunning) {
    sqlite3_.write("COMMIT;\n.quit\n");
    sqlite3_.closeWriteChannel();
    if (!sqlite3_.waitForFinished(kAttenteMs)) sqlite3_.kill();
    sqlite3_.waitForFinished(kAttenteMs);
  }
  if (tube_ >= 0) {
    ::close(tube_);
    tube_ = -1;
    ::waitpid(enfant_, nullptr, 0);
  }
}

}  // namespace corvel::support
