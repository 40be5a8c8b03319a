/*
 * Holds the schemas of the boat box and server tables and checks boat names. It builds the text of
 * an INI file from a boat's box settings and the first server row, then writes that file by
 * replacing it whole. It also removes a boat's rows from the marks and positions tables.
 * contenu_ovantir_ini only formats the text, and ecrire_ovantir_ini writes what it returns.
 */
#include "repetiteurs/navires.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/paths.hpp"
#include "shared/rounding.hpp"

namespace corvel::repetiteurs {

using platform::FieldType;

platform::TableSchema schema_boitier() {
  return {{{"Identification", FieldType::Text, 20},
           {"Mot_de_passe", FieldType::Text, 6},
           {"Code_Nat", FieldType::Text, 2},
           {"Code_Reg", FieldType::Text, 2},
           {"Numéro_SMS", FieldType::Text, 13},
           {"Numéro_DATA", FieldType::Text, 13},
           {"Centre_SERVEUR", FieldType::Text, 13},
           {"Heure_locale/UT", FieldType::Float, 0}},
          {}};
}

platform::TableSchema schema_serveur() {
  return {{{"Port_COM", FieldType::Text, 4},
           {"Modem", FieldType::Text, 3},
           {"Code_Nat", FieldType::Text, 2},
           {"Code_Reg", FieldType::Text, 2},
           {"Numéro_SMS", FieldType::Text, 13},
           {"Numéro_DATA", FieldType::Text, 13},
           {"Centre_SERVEUR", FieldType::Text, 13}},
          {}};
}

bool nom_navire_valide(std::string_view nom) {
  // Refuses an empty name, one over 20 bytes (the Identification width), and one starting with '.'
  // or '['.
  if (nom.empty() || nom.size() > 20 || nom.front() == '.' || nom.front() == '[') return false;
  // The name becomes the Icon value in the INI text, where '=' or a line break would change its
  // lines.
  return nom.find_first_of("/\\=\r\n") == std::string_view::npos;
}

std::string dlocal(double heures) {
  // Signed two-digit hours: 2 gives "+02", 12 gives "+12", -3 gives "-03" and -11 gives "-11"; 2.5
  // rounds to 2.
  const auto v = shared::round_half_even_int(heures);
  if (v >= 10) return "+" + std::to_string(v);
  if (v >= 0) return "+0" + std::to_string(v);
  if (v >= -9) return "-0" + std::to_string(-v);
  return std::to_string(v);
}

ReglagesBoitier lire_boitier(const platform::Table& t) {
  // Reads the table's current row, so the caller must position it first.
  return {t.as_string("Mot_de_passe"), t.as_string("Code_Nat"),       t.as_string("Code_Reg"),
          t.as_string("Numéro_SMS"),   t.as_string("Numéro_DATA"),    t.as_string("Centre_SERVEUR"),
          t.as_float("Heure_locale/UT")};
}

ReglagesServeur lire_serveur(const std::filesystem::path& serveur) {
  // A missing file or an empty table gives default settings, so the [Central] lines get empty
  // values or a bare "+".
  if (!std::filesystem::exists(serveur)) return {};
  auto t = platform::Table::open(serveur);
  if (t.is_empty()) return {};
  t.first();
  return {t.as_string("Port_COM"),   t.as_string("Modem"),       t.as_string("Code_Nat"),
          t.as_string("Code_Reg"),   t.as_string("Numéro_SMS"), t.as_string("Numéro_DATA"),
          t.as_string("Centre_SERVEUR")};
}

std::string contenu_ovantir_ini(const std::string& navire, const ReglagesBoitier& b, const ReglagesServeur& s) {
  std::string r;
  // Each line ends in CR LF.
  auto ligne = [&](std::string_view k, const std::string& v) { r += std::string(k) + "=" + v + "\r\n"; };
  r += "[System]\r\n";
  ligne("dlocal", dlocal(b.heure_locale));
  ligne("modem", s.modem);
  r += "[Ovantir]\r\n";
  ligne("national-sms", "+" + b.code_nat);
  ligne("regional-sms", b.code_reg);
  ligne("tel-sms", b.numero_sms);
  ligne("national-data", "+" + b.code_nat);
  ligne("regional-data", b.code_reg);
  ligne("tel-data", b.numero_data);
  ligne("mdp", b.mot_de_passe);
  ligne("centre-serveur", "+" + b.centre_serveur);
  ligne("Icon", navire);
  r += "[Central]\r\n";
  ligne("Port", s.port_com);
  ligne("national-sms", "+" + s.code_nat);
  ligne("regional-sms", s.code_reg);
  ligne("tel-sms", s.numero_sms);
  ligne("national-data", "+" + s.code_nat);
  ligne("regional-data", s.code_reg);
  ligne("tel-data", s.numero_data);
  ligne("centre-serveur", "+" + s.centre_serveur);
  return r;
}

void ecrire_ovantir_ini(const std::filesystem::path& fichier, const std::string& contenu) {
  // The temporary name sits beside the target and carries the process id, so a rename replaces the
  // target in one step.
  const std::string tmp = fichier.string() + ".tmp" + std::to_string(::getpid());
  // Made 0600 from the start: the password is never readable by others.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("Écriture impossible : " + fichier.string());
  ::fchmod(fd, 0600);
  std::size_t fait = 0;
  bool ok = true;
  while (fait < contenu.size()) {
    const auto n = ::write(fd, contenu.data() + fait, contenu.size() - fait);
    // An error or a zero-byte write stops the loop and marks a failure.
    if (n <= 0) {
      ok = false;
      break;
    }
    fait += static_cast<std::size_t>(n);
  }
  // fsync and close run even after a failed write, so the descriptor is always released.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  // On any failure the temporary file is removed and an exception is thrown; the target keeps its
  // old contents.
  if (!ok || ::rename(tmp.c_str(), fichier.c_str()) != 0) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("Écriture impossible : " + fichier.string());
  }
}

void effacer_traces_navire(const std::filesystem::path& dossier, const std::string& navire) {
  // Each table paired with the field that holds the boat name.
  const std::pair<const char*, const char*> tables[] = {{"bd/mark.db", "Nom_court"}, {"bd/positions.db", "Nom"}};
  for (const auto& [relatif, champ] : tables) {
    const auto f = platform::resolve_path(dossier, relatif);
    if (!std::filesystem::exists(f)) continue;
    auto t = platform::Table::open(f);
    // A table without that field is skipped.
    if (!t.has_field(champ)) continue;
    t.set_filter({{champ, navire}});
    // Removes the first matching row until the filter leaves none.
    while (!t.is_empty()) {
      t.first();
      t.remove();
    }
  }
}

}  // namespace corvel::repetiteurs
