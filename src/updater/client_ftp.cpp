#include "updater/client_ftp.hpp"

#include <curl/curl.h>
#include <fnmatch.h>

#include <cstdio>
#include <sstream>
#include <system_error>

namespace corvel::updater {

namespace fs = std::filesystem;

namespace {

// The largest listing read: an update folder holds a handful of names.
constexpr std::size_t kListeMax = 1 << 20;

struct UrlCurl {
  CURLU* u = curl_url();
  ~UrlCurl() { curl_url_cleanup(u); }
};

std::string sans_barres(std::string s) {
  while (!s.empty() && s.front() == '/') s.erase(s.begin());
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool correspond(const std::string& nom, const std::string& masque) {
  return ::fnmatch(masque.c_str(), nom.c_str(), FNM_PERIOD) == 0;
}

struct ClientFtp::Poignee {
  // The transfers run through a multi handle of their own, whose connection
  // cache keeps the session from one operation to the next.
  CURLM* multi = curl_multi_init();
  CURL* c = nullptr;
  char erreur[CURL_ERROR_SIZE] = {};
  std::string liste;
  bool liste_trop_longue = false;
  std::FILE* fichier = nullptr;
  // Progress of the transfer under way.
  const Suivi* suivi = nullptr;
  Progression prog;
  std::chrono::steady_clock::time_point debut, dernier;
  const std::atomic<bool>* arret = nullptr;

  ~Poignee() {
    if (c) curl_easy_cleanup(c);
    // Closes the kept connection (QUIT).
    if (multi) curl_multi_cleanup(multi);
  }
};

ClientFtp::ClientFtp(ReglagesFtp reglages, const std::atomic<bool>* arret)
    : reglages_(std::move(reglages)), arret_(arret) {}

ClientFtp::~ClientFtp() { fermer(); }

std::string ClientFtp::url(const std::string& nom, bool dossier) const {
  UrlCurl u;
  if (!u.u) throw ErreurFtp(0, "mémoire insuffisante");
  std::string chemin = "/" + sans_barres(reglages_.dossier);
  if (chemin.size() > 1) chemin += "/";
  if (!nom.empty()) chemin += nom;
  if (dossier && chemin.back() != '/') chemin += "/";
  const std::string port = std::to_string(reglages_.port);
  // The host comes from a setting: libcurl's URL parser rejects anything
  // that is not a host name or address, and the path is escaped, so a
  // setting never adds a user, a query or another scheme.
  if (curl_url_set(u.u, CURLUPART_SCHEME, "ftp", 0) != CURLUE_OK ||
      curl_url_set(u.u, CURLUPART_HOST, reglages_.serveur.c_str(), 0) != CURLUE_OK ||
      curl_url_set(u.u, CURLUPART_PORT, port.c_str(), 0) != CURLUE_OK)
    throw ErreurFtp(0, "adresse du serveur non valide : « " + reglages_.serveur + " »");
  // Escaped piece by piece: a "/" separates folders, anything else is a name.
  std::string echappe;
  std::size_t debut = 0;
  while (debut <= chemin.size()) {
    const auto fin = chemin.find('/', debut);
    const std::string morceau = chemin.substr(debut, fin == std::string::npos ? std::string::npos : fin - debut);
    char* e = curl_easy_escape(nullptr, morceau.c_str(), int(morceau.size()));
    if (!e) throw ErreurFtp(0, "mémoire insuffisante");
    echappe += e;
    curl_free(e);
    if (fin == std::string::npos) break;
    echappe += '/';
    debut = fin + 1;
  }
  if (curl_url_set(u.u, CURLUPART_PATH, echappe.c_str(), 0) != CURLUE_OK)
    throw ErreurFtp(0, "dossier distant non valide : « " + reglages_.dossier + " »");
  char* texte = nullptr;
  if (curl_url_get(u.u, CURLUPART_URL, &texte, 0) != CURLUE_OK)
    throw ErreurFtp(0, "adresse du serveur non valide : « " + reglages_.serveur + " »");
  std::string resultat(texte);
  curl_free(texte);
  return resultat;
}

namespace {

size_t ecrire_liste(char* data, size_t size, size_t n, void* user) {
  auto* p = static_cast<ClientFtp::Poignee*>(user);
  const size_t total = size * n;
  if (p->liste.size() + total > kListeMax) {
    p->liste_trop_longue = true;
    return 0;  // aborts the transfer
  }
  p->liste.append(data, total);
  return total;
}

size_t ecrire_fichier(char* data, size_t size, size_t n, void* user) {
  auto* p = static_cast<ClientFtp::Poignee*>(user);
  return std::fwrite(data, size, n, p->fichier) * size;
}

int suivre(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto* p = static_cast<ClientFtp::Poignee*>(user);
  if (p->arret && p->arret->load()) return 1;
  if (p->suivi && *p->suivi) {
    const auto maintenant = std::chrono::steady_clock::now();
    if (maintenant - p->dernier >= ClientFtp::kIntervalleSuivi) {
      p->dernier = maintenant;
      p->prog.phase = Progression::Phase::Cours;
      p->prog.recu = dlnow;
      p->prog.total = dltotal;
      p->prog.secondes = std::chrono::duration<double>(maintenant - p->debut).count();
      (*p->suivi)(p->prog);
    }
  }
  return 0;
}

}  // namespace

void ClientFtp::connecter() {
  fermer();
  p_ = std::make_unique<Poignee>();
  // libcurl sets itself up at the first handle (thread-safe since 7.84).
  p_->c = curl_easy_init();
  if (!p_->c || !p_->multi) {
    p_.reset();
    throw ErreurFtp(0, "libcurl n'a pas pu démarrer");
  }
  p_->arret = arret_;
  CURL* c = p_->c;
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, p_->erreur);
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(c, CURLOPT_USERNAME, reglages_.utilisateur.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, reglages_.mot_de_passe.c_str());
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(reglages_.delai_connexion));
  curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(reglages_.delai_reponse));
  // A transfer that receives nothing for this long is given up.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(reglages_.delai_reponse));
  curl_easy_setopt(c, CURLOPT_FTP_USE_EPSV, 1L);
  // Reads of 100 kB as the curl program makes (16 kB by default): fewer calls
  // on a fast link. Much larger buffers stalled transfers from time to time.
  curl_easy_setopt(c, CURLOPT_BUFFERSIZE, 100L * 1024L);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, suivre);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, p_.get());
  if (reglages_.tls) {
    curl_easy_setopt(c, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    if (!reglages_.certificat.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, reglages_.certificat.c_str());
  }
  // Login only: the server's root, no transfer.
  const std::string racine = url("", true);
  curl_easy_setopt(c, CURLOPT_URL, racine.c_str());
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
  try {
    executer("connexion");
  } catch (...) {
    p_.reset();
    throw;
  }
}

void ClientFtp::executer(const char* operation) {
  p_->erreur[0] = '\0';
  // curl_easy_perform waits up to a second between two steps of a transfer
  // on a reused handle (libcurl 7.88 starts the data connection only at the
  // end of that wait): the multi loop below wakes at least every 20 ms.
  CURLcode r = CURLE_OK;
  if (curl_multi_add_handle(p_->multi, p_->c) != CURLM_OK) throw ErreurFtp(0, std::string(operation) + " : libcurl");
  int actifs = 1;
  while (actifs > 0) {
    if (curl_multi_perform(p_->multi, &actifs) != CURLM_OK) {
      r = CURLE_FAILED_INIT;
      break;
    }
    if (actifs > 0) curl_multi_poll(p_->multi, nullptr, 0, 20, nullptr);
  }
  int reste = 0;
  while (CURLMsg* m = curl_multi_info_read(p_->multi, &reste))
    if (m->msg == CURLMSG_DONE && m->easy_handle == p_->c) r = m->data.result;
  curl_multi_remove_handle(p_->multi, p_->c);
  if (r == CURLE_OK) return;
  std::string cause = p_->erreur[0] ? p_->erreur : curl_easy_strerror(r);
  if (arret_ && arret_->load()) cause = "interrompu";
  throw ErreurFtp(int(r), std::string(operation) + " : " + cause);
}

void ClientFtp::verifier_dossier() {
  if (!p_) throw ErreurFtp(0, "pas de connexion");
  const std::string u = url("", true);
  curl_easy_setopt(p_->c, CURLOPT_URL, u.c_str());
  curl_easy_setopt(p_->c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(p_->c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  executer("dossier");
}

std::vector<std::string> ClientFtp::lister() {
  if (!p_) throw ErreurFtp(0, "pas de connexion");
  const std::string u = url("", true);
  p_->liste.clear();
  p_->liste_trop_longue = false;
  curl_easy_setopt(p_->c, CURLOPT_URL, u.c_str());
  curl_easy_setopt(p_->c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(p_->c, CURLOPT_DIRLISTONLY, 1L);
  curl_easy_setopt(p_->c, CURLOPT_WRITEFUNCTION, ecrire_liste);
  curl_easy_setopt(p_->c, CURLOPT_WRITEDATA, p_.get());
  try {
    executer("liste");
  } catch (const ErreurFtp& e) {
    curl_easy_setopt(p_->c, CURLOPT_DIRLISTONLY, 0L);
    if (p_->liste_trop_longue) throw ErreurFtp(e.code(), "liste : trop longue");
    throw;
  }
  curl_easy_setopt(p_->c, CURLOPT_DIRLISTONLY, 0L);
  std::vector<std::string> noms;
  std::istringstream lignes(p_->liste);
  std::string nom;
  while (std::getline(lignes, nom)) {
    if (!nom.empty() && nom.back() == '\r') nom.pop_back();
    // Some servers list "folder/name" for NLST of a folder.
    if (const auto barre = nom.rfind('/'); barre != std::string::npos) nom.erase(0, barre + 1);
    if (!nom.empty() && correspond(nom, reglages_.masque)) noms.push_back(nom);
  }
  return noms;
}

void ClientFtp::telecharger(const std::string& nom, const fs::path& destination, const Suivi& suivi) {
  if (!p_) throw ErreurFtp(0, "pas de connexion");
  if (nom.empty() || nom.find('/') != std::string::npos || nom == "." || nom == "..")
    throw ErreurFtp(0, "nom de fichier distant non valide");
  const std::string u = url(nom, false);
  fs::path aside = destination;
  aside += ".part";
  struct Fichier {
    std::FILE* f;
    ~Fichier() {
      if (f) std::fclose(f);
    }
  } fichier{std::fopen(aside.c_str(), "wb")};
  if (!fichier.f) throw ErreurFtp(0, "impossible d'écrire " + aside.string());
  // Whole buffers of the transfer written at once.
  std::setvbuf(fichier.f, nullptr, _IOFBF, 100 * 1024);
  p_->fichier = fichier.f;
  p_->suivi = &suivi;
  p_->prog = Progression{Progression::Phase::Debut, nom, 0, 0, 0};
  p_->debut = std::chrono::steady_clock::now();
  p_->dernier = p_->debut - kIntervalleSuivi;
  curl_easy_setopt(p_->c, CURLOPT_URL, u.c_str());
  curl_easy_setopt(p_->c, CURLOPT_NOBODY, 0L);
  curl_easy_setopt(p_->c, CURLOPT_WRITEFUNCTION, ecrire_fichier);
  curl_easy_setopt(p_->c, CURLOPT_WRITEDATA, p_.get());
  std::error_code ec;
  try {
    if (suivi) suivi(p_->prog);  // the start: nothing received yet
    executer("téléchargement");
  } catch (...) {
    p_->suivi = nullptr;
    p_->fichier = nullptr;
    std::fclose(fichier.f);
    fichier.f = nullptr;
    fs::remove(aside, ec);
    throw;
  }
  p_->suivi = nullptr;
  p_->fichier = nullptr;
  const bool ecrit = std::fflush(fichier.f) == 0 && !std::ferror(fichier.f);
  std::fclose(fichier.f);
  fichier.f = nullptr;
  if (!ecrit) {
    fs::remove(aside, ec);
    throw ErreurFtp(0, "écriture impossible : " + aside.string());
  }
  fs::rename(aside, destination, ec);
  if (ec) {
    fs::remove(aside, ec);
    throw ErreurFtp(0, "impossible de remplacer " + destination.string());
  }
  if (suivi) {
    curl_off_t taille = 0;
    curl_easy_getinfo(p_->c, CURLINFO_SIZE_DOWNLOAD_T, &taille);
    Progression fin{Progression::Phase::Fin, nom, taille, taille,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - p_->debut).count()};
    suivi(fin);
  }
}

void ClientFtp::fermer() { p_.reset(); }

}  // namespace corvel::updater
