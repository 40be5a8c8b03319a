/*
 * Runs a decoding function in a forked child process under an address-space limit and a deadline,
 * and brings its result back over a pipe. The child serialises the ChampVent, or an error text,
 * behind a one-byte tag, writes it whole and leaves through _exit. The parent reads until end of
 * file under poll, then reaps the child and decodes the reply. Descripteur and Enfant close the
 * pipe ends, and kill and reap the child, on every exit by exception.
 */
#include "grib/lecture_isolee.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <string>
#include <string_view>

#if defined(__SANITIZE_ADDRESS__)
#define CORVEL_GRIB_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CORVEL_GRIB_ASAN 1
#endif
#endif

namespace corvel::grib {

namespace {

// The field as the child hands it over: fixed-width numbers and
// length-prefixed strings, in the machine's own byte order (one machine).
class Ecriture {
 public:
  template <class T>
  void valeur(T v) {
    // Appends the raw bytes of `v` in this machine's layout. Lecture must read back the same
    // types, in the same order.
    s_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void texte(std::string_view t) {
    valeur<std::uint64_t>(t.size());
    s_.append(t);
  }
  std::string& octets() { return s_; }

 private:
  std::string s_;
};

class Lecture {
 public:
  explicit Lecture(std::string_view s) : s_(s) {}
  template <class T>
  T valeur() {
    T v{};
    prendre(&v, sizeof v);
    return v;
  }
  std::string texte() {
    const auto n = valeur<std::uint64_t>();
    // A length larger than what remains means the reply was cut short, and so does any short read
    // in prendre.
    if (n > s_.size()) throw std::length_error("réponse tronquée");
    std::string t(s_.substr(0, n));
    s_.remove_prefix(n);
    return t;
  }

 private:
  void prendre(void* v, std::size_t n) {
    if (n > s_.size()) throw std::length_error("réponse tronquée");
    std::memcpy(v, s_.data(), n);
    s_.remove_prefix(n);
  }
  std::string_view s_;
};

// Field order here must match decoder exactly: edition, grid, step, validity, turn flag, counted
// steps, counted points as four doubles each. `fichier` is left out and set by the caller.
std::string coder(const ChampVent& c) {
  Ecriture e;
  e.valeur<std::int64_t>(c.edition);
  e.texte(c.grille);
  e.valeur<std::int64_t>(c.echeance);
  e.texte(c.validite);
  e.valeur<std::uint8_t>(c.tourne_au_nord);
  e.valeur<std::uint64_t>(c.echeances.size());
  for (long h : c.echeances) e.valeur<std::int64_t>(h);
  e.valeur<std::uint64_t>(c.points.size());
  for (const auto& p : c.points) {
    e.valeur(p.latitude);
    e.valeur(p.longitude);
    e.valeur(p.est);
    e.valeur(p.nord);
  }
  return std::move(e.octets());
}

ChampVent decoder(std::string_view s) {
  Lecture l(s);
  ChampVent c;
  c.edition = l.valeur<std::int64_t>();
  c.grille = l.texte();
  c.echeance = l.valeur<std::int64_t>();
  c.validite = l.texte();
  c.tourne_au_nord = l.valeur<std::uint8_t>() != 0;
  const auto n = l.valeur<std::uint64_t>();
  // Each step needs at least one byte, so a count beyond the reply's size is refused before the
  // loop.
  if (n > s.size()) throw std::length_error("réponse tronquée");
  for (std::uint64_t i = 0; i < n; ++i) c.echeances.push_back(l.valeur<std::int64_t>());
  const auto points = l.valeur<std::uint64_t>();
  // Bounds the point count by what the reply could hold (32 bytes a point) before reserve, so a
  // damaged count cannot trigger a huge allocation.
  if (points > s.size() / (4 * sizeof(double))) throw std::length_error("réponse tronquée");
  c.points.reserve(points);
  for (std::uint64_t i = 0; i < points; ++i) {
    PointVent p;
    p.latitude = l.valeur<double>();
    p.longitude = l.valeur<double>();
    p.est = l.valeur<double>();
    p.nord = l.valeur<double>();
    c.points.push_back(p);
  }
  return c;
}

struct Descripteur {
  int fd = -1;
  ~Descripteur() { fermer(); }
  void fermer() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

// The child is stopped and reaped on every path out that has not waited for it.
struct Enfant {
  pid_t pid = -1;
  // A child still recorded here is killed and then reaped, so no zombie process remains. attendre
  // clears pid so that this does nothing after a normal wait.
  ~Enfant() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  int attendre() {
    int statut = 0;
    while (::waitpid(pid, &statut, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
    return statut;
  }
};

// Writes until everything is sent, retrying on EINTR. On an error it stops, and the parent then
// sees a short or empty reply.
void tout_ecrire(int fd, std::string_view s) {
  while (!s.empty()) {
    const ssize_t n = ::write(fd, s.data(), s.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    s.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The address space the child may use: what it has at the fork and `plus`.
rlim_t limite_memoire(std::uint64_t plus) {
  std::uint64_t pages = 0;
  // Reads the first field of statm, the process's total size in pages. If the read fails, pages
  // stays 0 and the limit is only `plus`.
  std::ifstream("/proc/self/statm") >> pages;
  return static_cast<rlim_t>(pages * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE)) + plus);
}

// What the child does: decode, answer, end without running the parent's
// exit handlers or flushing its buffers.
[[noreturn]] void enfant(int fd, const std::function<ChampVent()>& lire, rlim_t memoire) {
#ifndef CORVEL_GRIB_ASAN
  const rlimit limite{memoire, memoire};
  ::setrlimit(RLIMIT_AS, &limite);
#else
  (void)memoire;  // the sanitizer's shadow memory needs the whole address space
#endif
  std::string reponse;
  try {
    // The one-byte tag tells the parent how to read the rest: 'C' is an encoded field, 'E' is an
    // ErreurGrib text passed on as it is, and 'M' is any other failure, reported as an unreadable
    // file.
    reponse = 'C' + coder(lire());
  } catch (const ErreurGrib& e) {
    reponse = std::string("E") + e.what();
  } catch (const std::bad_alloc&) {
    reponse = "Mmémoire épuisée au décodage";
  } catch (const std::exception& e) {
    reponse = std::string("M") + e.what();
  } catch (...) {
    reponse = "Mdécodage interrompu";
  }
  tout_ecrire(fd, reponse);
  ::_exit(0);
}

}  // namespace

ChampVent lire_isole(const std::function<ChampVent()>& lire, const std::string& nom_fichier,
                     const LimitesDecodage& limites) {
  const auto illisible = [&nom_fichier](const std::string& raison) {
    return ErreurGrib(nom_fichier + " n'est pas un fichier GRIB lisible (" + raison + ")");
  };
  int fds[2];
  // O_CLOEXEC keeps the pipe out of any program the parent later starts.
  if (::pipe2(fds, O_CLOEXEC) != 0) throw ErreurGrib("Décodage impossible : " + std::string(std::strerror(errno)));
  Descripteur lecture{fds[0]}, ecriture{fds[1]};
  const rlim_t memoire = limite_memoire(limites.memoire);
  // The limit is computed before fork so that the child only applies it.
  Enfant e{::fork()};
  if (e.pid < 0) throw ErreurGrib("Décodage impossible : " + std::string(std::strerror(errno)));
  if (e.pid == 0) {
    try {
      lecture.fermer();
      enfant(ecriture.fd, lire, memoire);
    } catch (...) {
    }
    ::_exit(1);
  }
  ecriture.fermer();

  std::string reponse;
  // One deadline covers the whole read. Each poll waits only for the time that is left.
  const auto limite = std::chrono::steady_clock::now() + limites.delai;
  for (;;) {
    const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(limite - std::chrono::steady_clock::now());
    if (reste.count() <= 0) {
      const auto s = std::chrono::duration_cast<std::chrono::seconds>(limites.delai).count();
      // Throwing here leaves the child to Enfant's destructor, which kills and reaps it.
      throw illisible("décodage arrêté au bout de " + std::to_string(s) + " s");
    }
    pollfd p{lecture.fd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(reste.count()));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throw ErreurGrib("Décodage impossible : " + std::string(std::strerror(errno)));
    if (r == 0) continue;
    char tampon[65536];
    const ssize_t n = ::read(lecture.fd, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    // End of file, meaning the child has finished writing or has died.
    if (n <= 0) break;
    reponse.append(tampon, static_cast<std::size_t>(n));
  }
  const int statut = e.attendre();
  // A crash such as SIGSEGV is reported as "signal SIGSEGV". An allocation failure under the limit
  // normally reaches the child's bad_alloc handler instead.
  if (WIFSIGNALED(statut))
    throw illisible("décodage interrompu par le signal SIG" + std::string(::sigabbrev_np(WTERMSIG(statut))));
  // A nonzero exit or an empty reply covers a child that failed before it could answer.
  if (!WIFEXITED(statut) || WEXITSTATUS(statut) != 0 || reponse.empty()) throw illisible("décodage interrompu");
  const std::string_view corps = std::string_view(reponse).substr(1);
  switch (reponse.front()) {
    case 'C':
      try {
        return decoder(corps);
      } catch (const std::length_error&) {
        throw illisible("décodage interrompu");
      }
    case 'E': throw ErreurGrib(std::string(corps));
    // Tag 'M', and any other leading byte, becomes an unreadable-file refusal that carries the
    // child's text.
    default: throw illisible(std::string(corps));
  }
}

ChampVent lire_vent_10m_isole(const std::filesystem::path& fichier, std::optional<long> echeance) {
  std::error_code ec;
  const std::uint64_t taille = std::filesystem::file_size(fichier, ec);
  LimitesDecodage limites;
  // Room grows with the file's size. For example, a 10 MB file adds 160 MB to the default, while a
  // size that cannot be read adds nothing.
  limites.memoire += ec ? 0 : 16 * taille;
  ChampVent c = lire_isole([&] { return lire_vent_10m(fichier, echeance); }, fichier.filename().string(), limites);
  c.fichier = fichier;
  return c;
}

}  // namespace corvel::grib
