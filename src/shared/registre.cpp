#include "shared/registre.hpp"

#include <algorithm>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "platform/paths.hpp"
#include "platform/registry.hpp"
#include "platform/text.hpp"

namespace corvel::shared {

namespace fs = std::filesystem;

namespace {

bool fichier_present(const fs::path& dossier, std::string_view fichier) {
  std::error_code ec;
  if (fs::exists(platform::resolve_path(dossier, fichier), ec)) return true;
  constexpr std::string_view kExe = ".exe";
  if (fichier.size() > kExe.size() &&
      platform::equals_no_case(fichier.substr(fichier.size() - kExe.size()), kExe)) {
    const auto sans = fichier.substr(0, fichier.size() - kExe.size());
    return fs::is_regular_file(platform::resolve_path(dossier, sans), ec);
  }
  return false;
}

std::vector<fs::path> sous_dossiers(const fs::path& dossier) {
  std::vector<fs::path> out;
  std::error_code ec;
  fs::directory_iterator it(dossier, ec);
  if (ec) return out;
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    const std::string name = it->path().filename().string();
    if (name.empty() || name.front() == '.') continue;
    std::error_code ec2;
    if (!it->is_directory(ec2)) continue;
    out.push_back(it->path());
  }
  // A fixed order whatever the file system lists first: by folded name,
  // then by spelling.
  std::sort(out.begin(), out.end(), [](const fs::path& a, const fs::path& b) {
    const std::string fa = platform::fold_case(a.filename().string());
    const std::string fb = platform::fold_case(b.filename().string());
    if (fa != fb) return fa < fb;
    return a.filename().string() < b.filename().string();
  });
  return out;
}

struct Recherche {
  std::string_view nom;
  std::string_view fichier;
  std::set<fs::path> vus;

  std::optional<fs::path> dans(const fs::path& racine) {
    // Explicit stack of directory listings: deep trees cannot overflow the call stack.
    struct Niveau {
      std::vector<fs::path> entrees;
      std::size_t suivant = 0;
    };
    std::vector<Niveau> pile;
    if (!marquer(racine)) return std::nullopt;
    pile.push_back({sous_dossiers(racine)});
    while (!pile.empty()) {
      Niveau& n = pile.back();
      if (n.suivant >= n.entrees.size()) {
        pile.pop_back();
        continue;
      }
      const fs::path entree = n.entrees[n.suivant++];
      if (platform::equals_no_case(entree.filename().string(), nom) &&
          fichier_present(entree, fichier))
        return entree;
      if (marquer(entree)) pile.push_back({sous_dossiers(entree)});
    }
    return std::nullopt;
  }

  // False when the directory was seen already (through a symbolic link).
  bool marquer(const fs::path& dossier) {
    std::error_code ec;
    const fs::path canon = fs::canonical(dossier, ec);
    return vus.insert(ec ? dossier : canon).second;
  }
};

std::string_view sans_separateur_initial(std::string_view fichier) {
  while (!fichier.empty() && (fichier.front() == '\\' || fichier.front() == '/'))
    fichier.remove_prefix(1);
  return fichier;
}

}  // namespace

std::optional<fs::path> recherche_dossier(const fs::path& racine, std::string_view nom,
                                          std::string_view fichier) {
  Recherche r{nom, sans_separateur_initial(fichier), {}};
  return r.dans(racine);
}

std::optional<fs::path> dossier_registre(const platform::Registry& registre,
                                         std::string_view valeur, std::string_view nom,
                                         std::string_view fichier, DepartRecherche depart) {
  const std::string texte =
      registre.read_string(platform::kKeyCorvel, kSectionRacine, valeur, "");
  if (texte.empty()) return std::nullopt;
  fs::path racine = fs::path(texte).lexically_normal();
  if (racine.has_filename() == false && racine.has_parent_path() && racine != racine.root_path())
    racine = racine.parent_path();  // "/opt/corvel/" -> "/opt/corvel"
  if (depart == DepartRecherche::DossierParent) {
    const fs::path parent = racine.parent_path();
    if (!parent.empty() && parent != parent.root_path()) racine = parent;
    // Never a walk of the whole file system.
    if (racine == racine.root_path()) return std::nullopt;
  }
  return recherche_dossier(racine, nom, fichier);
}

std::optional<fs::path> dossier_installation(const platform::Registry& registre,
                                             DepartRecherche depart) {
  return dossier_registre(registre, kValeurDossierAlvo, "ALVO", "\\alvo.exe", depart);
}

std::optional<fs::path> dossier_installation(DepartRecherche depart) {
  const platform::Registry registre;
  return dossier_installation(registre, depart);
}

}  // namespace corvel::shared
