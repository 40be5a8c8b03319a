#include "geodesy/chemin.hpp"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace corvel::geodesy {

namespace {

namespace fs = std::filesystem;

char Minuscule(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool MemeNomSansCasse(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Minuscule(a[i]) != Minuscule(b[i])) return false;
  }
  return true;
}

std::vector<std::string> Parties(std::string_view nom) {
  std::vector<std::string> r;
  std::string partie;
  for (char c : nom) {
    if (c == '/' || c == '\\') {
      if (!partie.empty()) r.push_back(std::move(partie));
      partie.clear();
    } else {
      partie += c;
    }
  }
  if (!partie.empty()) r.push_back(std::move(partie));
  return r;
}

// The name under which `partie` exists in `dossier`: its own spelling when it
// exists, else the smallest name equal to it without case, so that the choice
// between several spellings does not depend on the order of the folder.
std::optional<std::string> Entree(const fs::path& dossier, const std::string& partie) {
  std::error_code ec;
  const fs::path lieu = dossier.empty() ? fs::path(".") : dossier;
  if (fs::exists(fs::symlink_status(lieu / partie, ec))) return partie;
  std::optional<std::string> meilleur;
  for (fs::directory_iterator it(lieu, ec), fin; !ec && it != fin; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (MemeNomSansCasse(n, partie) && (!meilleur || n < *meilleur)) meilleur = std::move(n);
  }
  return meilleur;
}

}  // namespace

std::filesystem::path TrouverSansCasse(const std::filesystem::path& base, std::string_view nom) {
  fs::path r = base;
  bool perdu = false;
  for (const auto& partie : Parties(nom)) {
    if (partie == ".") continue;
    if (!perdu && partie != "..") {
      if (auto e = Entree(r, partie)) {
        r /= *e;
        continue;
      }
      perdu = true;
    }
    r /= partie;
  }
  return r;
}

}  // namespace corvel::geodesy
