#include "alvo/intake/json.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace corvel::alvo::intake::json {

namespace {

constexpr char kHex[] = "0123456789abcdef";

bool a_echapper(unsigned char u) { return u < 0x20 || u == '"' || u == '\\'; }

// Writes the escape of one character into `p` (at most 6 bytes); returns the end.
char* echapper(char* p, unsigned char u) {
  *p++ = '\\';
  if (u == '"' || u == '\\') {
    *p++ = static_cast<char>(u);
    return p;
  }
  *p++ = 'u';
  *p++ = '0';
  *p++ = '0';
  *p++ = kHex[u >> 4];
  *p++ = kHex[u & 15];
  return p;
}

// The shortest form of a finite number, or null; at most 32 bytes.
char* ecrire_nombre(char* p, double x) {
  if (std::isfinite(x)) {
    const auto r = std::to_chars(p, p + 32, x);
    if (r.ec == std::errc()) return r.ptr;
  }
  std::memcpy(p, "null", 4);
  return p + 4;
}

}  // namespace

std::string texte(std::string_view s) {
  std::string r = "\"";
  for (char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (a_echapper(u)) {
      char buf[8];
      r.append(buf, echapper(buf, u));
    } else {
      r += c;
    }
  }
  return r + "\"";
}

std::string nombre(double x) {
  char buf[40];
  return std::string(buf, ecrire_nombre(buf, x));
}

Sortie::Sortie(std::FILE* flux, std::size_t bloc)
    : flux_(flux), bloc_(std::max<std::size_t>(bloc, 256)), tampon_(new char[bloc_]) {}

Sortie::~Sortie() {
  try {
    vider();
  } catch (const std::exception&) {
    // Nobody to tell: the caller that cares calls vider() itself.
  }
}

void Sortie::envoyer() {
  if (pos_ > 0 && !erreur_ && std::fwrite(tampon_.get(), 1, pos_, flux_) != pos_) erreur_ = true;
  pos_ = 0;
}

void Sortie::vider() {
  envoyer();
  if (!erreur_ && std::fflush(flux_) != 0) erreur_ = true;
  if (erreur_) throw std::runtime_error("écriture de la sortie impossible");
}

char* Sortie::place(std::size_t n) {
  if (bloc_ - pos_ < n) envoyer();
  return tampon_.get() + pos_;
}

Sortie& Sortie::brut(std::string_view s) {
  while (!s.empty()) {
    if (pos_ == bloc_) envoyer();
    const std::size_t n = std::min(s.size(), bloc_ - pos_);
    std::memcpy(tampon_.get() + pos_, s.data(), n);
    pos_ += n;
    s.remove_prefix(n);
  }
  return *this;
}

Sortie& Sortie::texte(std::string_view s) {
  brut('"');
  std::size_t debut = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto u = static_cast<unsigned char>(s[i]);
    if (!a_echapper(u)) continue;
    brut(s.substr(debut, i - debut));
    char* p = place(6);
    pos_ = static_cast<std::size_t>(echapper(p, u) - tampon_.get());
    debut = i + 1;
  }
  brut(s.substr(debut));
  return brut('"');
}

Sortie& Sortie::nombre(double x) {
  char* p = place(40);
  pos_ = static_cast<std::size_t>(ecrire_nombre(p, x) - tampon_.get());
  return *this;
}

Sortie& Sortie::entier(std::int64_t x) {
  char* p = place(24);
  pos_ = static_cast<std::size_t>(std::to_chars(p, p + 24, x).ptr - tampon_.get());
  return *this;
}

}  // namespace corvel::alvo::intake::json
