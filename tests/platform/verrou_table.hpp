#pragma once
// Another program holding a table's write lock: python3's sqlite3 module in
// a process of its own runs "BEGIN EXCLUSIVE" on the file and keeps it until
// told to let go, as a program busy writing would.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

extern char** environ;

namespace corvel::test {

class VerrouTable {
 public:
  // Returns once the other process holds the lock.
  explicit VerrouTable(const std::filesystem::path& table) {
    // The holder may be gone when it is told to let go: a write to its
    // closed pipe must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    int vers[2], depuis[2];
    if (::pipe(vers) != 0) throw std::runtime_error("pipe");
    if (::pipe(depuis) != 0) {
      fermer(vers[0]);
      fermer(vers[1]);
      throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, vers[0], 0);
    posix_spawn_file_actions_adddup2(&actions, depuis[1], 1);
    for (int fd : {vers[0], vers[1], depuis[0], depuis[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    const std::string chemin = table.string();
    const char* argv[] = {"/usr/bin/python3", "-c", kScript, chemin.c_str(), nullptr};
    const int r = posix_spawn(&pid_, argv[0], &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    fermer(vers[0]);
    fermer(depuis[1]);
    vers_ = vers[1];
    depuis_ = depuis[0];
    if (r != 0) {
      pid_ = -1;
      liberer_descripteurs();
      throw std::runtime_error("python3 n'a pas démarré");
    }
    const std::string ligne = lire_ligne();
    if (ligne != "pris") {
      rendre();
      throw std::runtime_error("le verrou n'a pas été pris : « " + ligne + " »");
    }
  }
  VerrouTable(const VerrouTable&) = delete;
  VerrouTable& operator=(const VerrouTable&) = delete;

  // Lets go of the lock (nothing written) and waits for the process to end.
  void rendre() {
    if (pid_ < 0) return;
    if (vers_ >= 0) {
      [[maybe_unused]] auto n = ::write(vers_, "\n", 1);
    }
    liberer_descripteurs();
    int statut = 0;
    ::waitpid(pid_, &statut, 0);
    pid_ = -1;
  }

  ~VerrouTable() {
    if (pid_ >= 0) {
      ::kill(pid_, SIGKILL);
      rendre();
    }
    liberer_descripteurs();
  }

 private:
  static constexpr const char* kScript =
      "import sqlite3, sys\n"
      "c = sqlite3.connect(sys.argv[1], isolation_level=None, timeout=10)\n"
      "c.execute('BEGIN EXCLUSIVE')\n"
      "print('pris', flush=True)\n"
      "sys.stdin.readline()\n"
      "c.execute('ROLLBACK')\n"
      "c.close()\n";

  static void fermer(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  void liberer_descripteurs() {
    fermer(vers_);
    fermer(depuis_);
  }
  std::string lire_ligne() {
    std::string ligne;
    char c;
    while (::read(depuis_, &c, 1) == 1 && c != '\n') ligne.push_back(c);
    return ligne;
  }

  pid_t pid_ = -1;
  int vers_ = -1;    // its standard input
  int depuis_ = -1;  // its standard output
};

}  // namespace corvel::test
