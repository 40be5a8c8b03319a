#include "geodesy/outils.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "geodesy/erreur.hpp"
#include "shared/contrats/cp1252.hpp"

namespace corvel::geodesy {

namespace {

constexpr std::string_view kDegre = "\xC2\xB0";

// A lone 0xB0 byte is the Windows-1252 degree sign: make it the UTF-8 one.
std::string NormaliserDegre(std::string_view texte) {
  std::string r;
  r.reserve(texte.size() + 2);
  for (size_t i = 0; i < texte.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(texte[i]);
    if (c == 0xB0 && (i == 0 || static_cast<unsigned char>(texte[i - 1]) != 0xC2)) {
      r += kDegre;
    } else {
      r += texte[i];
    }
  }
  return r;
}

bool FinitPar(std::string_view s, std::string_view fin) {
  return s.size() >= fin.size() && s.substr(s.size() - fin.size()) == fin;
}

[[noreturn]] void ErreurReel(std::string_view texte) {
  throw EGeodesie("'" + std::string(texte) + "' n'est pas une valeur à virgule flottante correcte");
}

double LireReelPoint(std::string_view original, std::string s) {
  if (s.empty()) ErreurReel(original);
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E')) {
      ErreurReel(original);
    }
  }
  size_t debut = 0;
  if (s[0] == '+') debut = 1;
  double v = 0;
  const auto [fin, ec] = std::from_chars(s.data() + debut, s.data() + s.size(), v);
  if (ec != std::errc() || fin != s.data() + s.size()) ErreurReel(original);
  return v;
}

std::string Virgule(std::string s) {
  for (char& c : s) {
    if (c == '.') c = ',';
  }
  return s;
}

}  // namespace

std::string Formater(std::string pattern, std::initializer_list<std::string> args) {
  std::string r;
  auto it = args.begin();
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's' && it != args.end()) {
      r += *it++;
      ++i;
    } else {
      r += pattern[i];
    }
  }
  return r;
}

double LireNombre(std::string_view texte) {
  std::string s(texte);
  for (char& c : s) {
    if (c == '.') ErreurReel(texte);
    if (c == ',') c = '.';
  }
  return LireReelPoint(texte, s);
}

double LireNombreSouple(std::string_view texte) {
  std::string s(texte);
  for (char& c : s) {
    if (c == ',') c = '.';
  }
  return LireReelPoint(texte, s);
}

int LireEntierTexte(std::string_view texte) {
  size_t debut = (!texte.empty() && texte[0] == '+') ? 1 : 0;
  int v = 0;
  const auto [fin, ec] = std::from_chars(texte.data() + debut, texte.data() + texte.size(), v);
  if (texte.size() == debut || ec != std::errc() || fin != texte.data() + texte.size()) {
    throw EGeodesie("'" + std::string(texte) + "' n'est pas une valeur entière correcte");
  }
  return v;
}

std::string ImprimerG(double valeur, int chiffres) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::general, chiffres);
  return Virgule(std::string(buf, r.ptr));
}

std::string ImprimerF(double valeur, int decimales) {
  char buf[400];
  const auto r = std::to_chars(buf, buf + sizeof buf, valeur, std::chars_format::fixed, decimales);
  return Virgule(std::string(buf, r.ptr));
}

double TexteVersAngle(std::string_view entree) {
  std::string s = NormaliserDegre(entree);
  if (s.empty()) throw EGeodesie("Erreur de conversion d'angle, texte vide");
  if (s.back() == '\'') {
    const bool negatif = s[0] == '-';
    if (negatif) s.erase(0, 1);
    s.pop_back();
    const size_t pd = s.find(kDegre);
    if (pd == std::string::npos) {
      throw EGeodesie("Erreur de conversion d'angle, l'unité des degrés ° n'a pas été trouvée");
    }
    double degres = LireEntierTexte(std::string_view(s).substr(0, pd));
    s.erase(0, pd + kDegre.size());
    const size_t pm = s.find('\'');
    if (pm != std::string::npos) {
      const int minutes = LireEntierTexte(std::string_view(s).substr(0, pm));
      s.erase(0, pm + 1);
      if (s.empty() || s.back() != '\'') {
        throw EGeodesie("Erreur de conversion d'angle, l'unité des secondes '' n'a pas été trouvée");
      }
      s.pop_back();
      degres += minutes / 60.0 + LireNombre(s) / 3600.0;
    } else {
      degres += LireNombre(s) / 60.0;
    }
    const double r = degres * kDegVersRad;
    return negatif ? -r : r;
  }
  if (s.back() == '0') {
    if (s == "0") return 0.0;
    throw EGeodesie("Erreur de conversion d'angle, unité inconnue");
  }
  if (s.back() == 'g') {
    s.pop_back();
    return LireNombre(s) * kGradVersRad;
  }
  if (FinitPar(s, kDegre)) {
    s.resize(s.size() - kDegre.size());
    return LireNombre(s) * kDegVersRad;
  }
  throw EGeodesie("Erreur de conversion d'angle, unité inconnue");
}

void AngleVersTexte(int format, double radians, std::string& texte) {
  char buf[96];
  switch (format) {
    case kDegresDecimaux:
      texte = ImprimerG(radians * kRadVersDeg, 8);
      return;
    case kGrades:
      texte = ImprimerG(radians * kRadVersGrad, 8) + "g";
      return;
    case kDegresMinutesSecondes: {
      double v = radians * kRadVersDeg;
      const bool negatif = !(v >= 0);
      v = std::fabs(v);
      const auto total = static_cast<std::int64_t>(std::nearbyint(v * 3600000.0));
      const long long degres = total / 3600000;
      const long long reste = total % 3600000;
      const long long minutes = reste / 60000;
      const long long t = reste % 60000;
      const long long secondes = t / 1000;
      if (t % 1000 != 0) {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%.2lld'%.2lld.%.3lld''", degres, minutes, secondes, t % 1000);
      } else if (secondes != 0) {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%.2lld'%.2lld''", degres, minutes, secondes);
      } else if (minutes != 0) {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%.2lld'", degres, minutes);
      } else {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0", degres);
      }
      texte = negatif ? std::string("-") + buf : std::string(buf);
      return;
    }
    case kDegresMinutesDecimales: {
      double v = radians * kRadVersDeg;
      const bool negatif = !(v >= 0);
      v = std::fabs(v);
      const auto total = static_cast<std::int64_t>(std::nearbyint(v * 60000.0));
      const long long degres = total / 60000;
      const long long t = total % 60000;
      const long long minutes = t / 1000;
      if (t % 1000 != 0) {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%.2lld.%.3lld'", degres, minutes, t % 1000);
      } else if (minutes != 0) {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0%.2lld'", degres, minutes);
      } else {
        std::snprintf(buf, sizeof buf, "%lld\xC2\xB0", degres);
      }
      texte = negatif ? std::string("-") + buf : std::string(buf);
      return;
    }
    default:
      return;
  }
}

std::string AngleVersTexte(FormatAngle format, double radians) {
  std::string t;
  AngleVersTexte(static_cast<int>(format), radians, t);
  return t;
}

std::string LireCle(std::istream& flux) {
  // A key also ends at a line end, so that a line without "=" costs only
  // itself and not the entry that follows it.
  std::string cle;
  for (;;) {
    const int c = flux.peek();
    if (c == std::char_traits<char>::eof()) break;
    if (c == '\r' || c == '\n') break;
    flux.get();
    if (c == '=') break;
    cle += static_cast<char>(c);
  }
  while (!cle.empty() && (cle.back() == ' ' || cle.back() == '\t')) cle.pop_back();
  return cle;
}

std::string LireLigne(std::istream& flux) {
  std::string ligne;
  for (;;) {
    const int c = flux.get();
    if (c == std::char_traits<char>::eof()) {
      flux.clear(flux.rdstate() & ~std::ios::failbit);
      return ligne;
    }
    if (c == '\r' || c == '\n') break;
    ligne += static_cast<char>(c);
  }
  for (;;) {
    const int c = flux.peek();
    if (c != '\r' && c != '\n') break;
    flux.get();
  }
  return ligne;
}

void Decouper(std::string_view ligne, std::vector<std::string>& liste) {
  liste.clear();
  std::string_view s = ligne;
  for (;;) {
    while (!s.empty() && (s[0] == ' ' || s[0] == '\t')) s.remove_prefix(1);
    if (s.empty()) break;
    if (s[0] == '"') {
      s.remove_prefix(1);
      const size_t fin = s.find('"');
      if (fin == std::string_view::npos) {
        liste.emplace_back();
      } else {
        liste.emplace_back(s.substr(0, fin));
        s.remove_prefix(fin + 1);
      }
    } else {
      size_t fin = 0;
      while (fin < s.size() && s[fin] != ' ' && s[fin] != '\t') ++fin;
      liste.emplace_back(s.substr(0, fin));
      s.remove_prefix(fin);
    }
  }
}

std::string Cp1252VersUtf8(std::string_view texte) { return contrats::cp1252_to_utf8(texte); }

std::string Utf8VersCp1252(std::string_view texte) { return contrats::utf8_to_cp1252(texte); }

}  // namespace corvel::geodesy
