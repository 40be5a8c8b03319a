/*
 * Starts and stops the remote-assistance server as a child QProcess and keeps its one-time
 * password. demarrer makes a fresh password, writes it through FichierMotDePasse into the runtime
 * folder, and launches the program with arguments_serveur pointing at that file. arreter, the
 * destructor and the process's own finish all drop the file, so the file lasts no longer than one
 * run.
 */
#include "alvo/aide/serveur_assistance.hpp"

#include <QRandomGenerator>
#include <QStringList>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace corvel::alvo::aide {

namespace {

// Each of the eight characters is an index drawn by bounded() below this alphabet's size.
constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
constexpr int kLongueurMotDePasse = 8;
// Milliseconds. demarrer waits this long for the start; arreter waits kAttenteFinMs after
// terminate and again after kill.
constexpr int kAttenteDemarrageMs = 5000;
constexpr int kAttenteFinMs = 3000;

std::string erreur_systeme(const std::string& quoi) { return quoi + " : " + std::strerror(errno); }

}  // namespace

std::string mot_de_passe_aleatoire() {
  auto* alea = QRandomGenerator::system();
  std::string m;
  for (int i = 0; i < kLongueurMotDePasse; ++i)
    m.push_back(kAlphabet[alea->bounded(static_cast<quint32>(kAlphabet.size()))]);
  return m;
}

std::vector<std::string> arguments_serveur(std::string_view affichage, const std::filesystem::path& fichier) {
  return {"-display", std::string(affichage), "-passwdfile", fichier.string(), "-nevershared", "-once"};
}

FichierMotDePasse::FichierMotDePasse(const std::filesystem::path& dossier, std::string_view nom,
                                     std::string_view mot_de_passe)
    : chemin_(dossier / std::string(nom)) {
  // A file left by a process that died with this pid is ours to replace; a
  // link planted in its place is removed, not followed.
  ::unlink(chemin_.c_str());
  // O_EXCL with O_NOFOLLOW makes the open fail if anything, a link included, appears at the path
  // between the unlink and here.
  const int fd = ::open(chemin_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw ErreurAssistance(erreur_systeme("Fichier du mot de passe " + chemin_.string()));
  const std::string ligne = std::string(mot_de_passe) + "\n";
  // fchmod sets 0600 whatever the umask, which filters open's mode. A short write counts as a
  // failure.
  const bool ecrit = ::fchmod(fd, 0600) == 0 &&
                     ::write(fd, ligne.data(), ligne.size()) == static_cast<ssize_t>(ligne.size());
  // The message is built before close() so that errno still belongs to the failed fchmod or write.
  const std::string erreur = ecrit ? std::string() : erreur_systeme("Fichier du mot de passe " + chemin_.string());
  ::close(fd);
  if (!ecrit) {
    ::unlink(chemin_.c_str());
    throw ErreurAssistance(erreur);
  }
}

FichierMotDePasse::~FichierMotDePasse() { ::unlink(chemin_.c_str()); }

ServeurAssistance::ServeurAssistance(std::filesystem::path dossier_runtime)
    : dossier_runtime_(std::move(dossier_runtime)) {
  processus_.setStandardOutputFile(QProcess::nullDevice());
  processus_.setStandardErrorFile(QProcess::nullDevice());
  // Should alvo_exe die without closing, the kernel ends the server too.
  processus_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  // A server gone on its own (its viewer left) takes its password with it.
  QObject::connect(&processus_, &QProcess::finished, &processus_, [this] { fichier_.reset(); });
}

ServeurAssistance::~ServeurAssistance() { arreter(); }

bool ServeurAssistance::actif() const { return processus_.state() != QProcess::NotRunning; }

const std::string& ServeurAssistance::demarrer(const std::filesystem::path& programme, std::string_view affichage) {
  // When the server is already running, the same password comes back and no new file or process is
  // made.
  if (actif()) return mot_de_passe_;
  if (affichage.empty()) throw ErreurAssistance("Aucun écran X11 à partager (DISPLAY n'est pas défini)");
  // Drops any file still held from an earlier run before the same pid-based name is reused.
  fichier_.reset();
  mot_de_passe_ = mot_de_passe_aleatoire();
  // A name beginning with "." is never taken for a bus endpoint.
  fichier_ = std::make_unique<FichierMotDePasse>(dossier_runtime_, ".assistance-" + std::to_string(::getpid()),
                                                 mot_de_passe_);
  QStringList arguments;
  for (const auto& a : arguments_serveur(affichage, fichier_->chemin())) arguments << QString::fromStdString(a);
  processus_.setProgram(QString::fromStdString(programme.string()));
  processus_.setArguments(arguments);
  processus_.start(QIODevice::NotOpen);
  if (!processus_.waitForStarted(kAttenteDemarrageMs)) {
    const std::string raison = processus_.errorString().toStdString();
    // On a failed start both the file and the password are cleared, which leaves the object as it
    // was before the call.
    fichier_.reset();
    mot_de_passe_.clear();
    throw ErreurAssistance("Le serveur d'assistance à distance n'a pas pu être lancé (" + programme.string() +
                           ") : " + raison);
  }
  return mot_de_passe_;
}

void ServeurAssistance::arreter() {
  // terminate asks first, and kill follows only after three seconds without an end. The second
  // wait bounds a stop to about six seconds.
  if (actif()) {
    processus_.terminate();
    if (!processus_.waitForFinished(kAttenteFinMs)) {
      processus_.kill();
      processus_.waitForFinished(kAttenteFinMs);
    }
  }
  fichier_.reset();
  mot_de_passe_.clear();
}

}  // namespace corvel::alvo::aide
