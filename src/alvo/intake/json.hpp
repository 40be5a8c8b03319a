#pragma once
// Minimal JSON text for the decoders' command-line output: strings escaped,
// numbers in their shortest exact form. `Sortie` writes the same pieces into
// one large buffer sent to a stream in big blocks, for outputs of millions of
// values.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace corvel::alvo::intake::json {

std::string texte(std::string_view s);  // quoted and escaped
std::string nombre(double x);           // null for NaN and infinities
inline std::string booleen(bool b) { return b ? "true" : "false"; }

class Sortie {
 public:
  // Writes to `flux` (not closed here) each time `bloc` bytes have gathered.
  explicit Sortie(std::FILE* flux, std::size_t bloc = std::size_t{1} << 20);
  ~Sortie();  // writes what is left; call vider() first to learn of errors
  Sortie(const Sortie&) = delete;
  Sortie& operator=(const Sortie&) = delete;

  Sortie& brut(std::string_view s);  // as it is
  Sortie& brut(char c) {
    if (pos_ == bloc_) envoyer();
    tampon_[pos_++] = c;
    return *this;
  }
  Sortie& texte(std::string_view s);  // quoted and escaped
  Sortie& nombre(double x);           // as json::nombre
  Sortie& entier(std::int64_t x);
  Sortie& booleen(bool b) { return brut(b ? std::string_view("true") : std::string_view("false")); }

  // Writes the buffer and flushes the stream; throws std::runtime_error when
  // the stream refuses it (a full disk, a closed pipe).
  void vider();

 private:
  void envoyer();                   // the buffer to the stream
  char* place(std::size_t n);       // room for n bytes (n at most 64)

  std::FILE* flux_;
  std::size_t bloc_;
  std::unique_ptr<char[]> tampon_;
  std::size_t pos_ = 0;
  bool erreur_ = false;
};

}  // namespace corvel::alvo::intake::json
