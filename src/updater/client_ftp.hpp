#pragma once
// One FTP session with the update server through libcurl: the connection is
// opened by the first operation and kept by the handle until it is closed.
// Credentials go through libcurl's user and password options, never into a
// URL, so they appear in no error text. Every failure throws ErreurFtp.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "updater/reglages_ftp.hpp"

namespace corvel::updater {

class ErreurFtp : public std::runtime_error {
 public:
  ErreurFtp(int code, const std::string& cause) : std::runtime_error(cause), code_(code) {}
  // libcurl's result code (0 for a failure found here).
  int code() const { return code_; }

 private:
  int code_;
};

struct Progression {
  enum class Phase { Debut, Cours, Fin };
  Phase phase = Phase::Debut;
  std::string fichier;
  std::int64_t recu = 0;
  std::int64_t total = 0;  // 0 when the server did not announce the size
  double secondes = 0;     // since the start of the transfer
};

class ClientFtp {
 public:
  // Throttled progress, called on the transfer's thread.
  using Suivi = std::function<void(const Progression&)>;

  // Nothing is sent yet. `arret`, when set, aborts the operation under way.
  ClientFtp(ReglagesFtp reglages, const std::atomic<bool>* arret = nullptr);
  ~ClientFtp();  // closes the session (QUIT)
  ClientFtp(const ClientFtp&) = delete;
  ClientFtp& operator=(const ClientFtp&) = delete;

  // Opens the session: connection, greeting and login.
  void connecter();
  // Makes sure the remote folder of the settings exists (CWD).
  void verifier_dossier();
  // The names of the remote folder (NLST) that match the mask of the
  // settings; the server is never asked to match (many refuse globbing).
  std::vector<std::string> lister();
  // Downloads `nom` of the remote folder into `destination`: written beside
  // it under a temporary name and renamed over it once complete, so that a
  // cut transfer never leaves a mixed or partial file.
  void telecharger(const std::string& nom, const std::filesystem::path& destination, const Suivi& suivi = {});
  // Sends QUIT and frees the connection.
  void fermer();

  // Minimum time between two progress calls.
  static constexpr std::chrono::milliseconds kIntervalleSuivi{100};

  // The libcurl handle and the state its callbacks share.
  struct Poignee;

 private:
  std::string url(const std::string& nom, bool dossier) const;
  void executer(const char* operation);

  ReglagesFtp reglages_;
  const std::atomic<bool>* arret_;
  std::unique_ptr<Poignee> p_;
};

// Shell-style mask of the listing ("*.updater"), matched here.
bool correspond(const std::string& nom, const std::string& masque);

}  // namespace corvel::updater
