// Damaged GRIB files given to `alvoctl grib`: the shared files with their
// length, count and packing fields changed one at a time from a fixed table,
// and the damaged files of the shared bad inputs. Each must be imported or
// refused with a message; a refusal keeps the old "gribdata.db" byte for byte
// and leaves nothing beside it. A signal, a hang or runaway memory is a fault.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QProcess>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures_grib.hpp"
#include "platform/table.hpp"
#include "temp_dir.hpp"

namespace corvel::grib::test {
namespace {

using Octets = std::string;

// A field of the file to change: `octets` bytes, big-endian, at `position`.
struct Champ {
  std::string nom;
  std::size_t position = 0;
  int octets = 0;
};

std::uint64_t lire_be(const Octets& d, std::size_t p, int n) {
  std::uint64_t v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | static_cast<unsigned char>(d.at(p + i));
  return v;
}

void ecrire_be(Octets& d, std::size_t p, int n, std::uint64_t v) {
  for (int i = n - 1; i >= 0; --i, v >>= 8) d.at(p + i) = static_cast<char>(v & 0xFF);
}

// The fields of each message of a sound file, found by walking its sections.
std::vector<Champ> champs(const Octets& d) {
  std::vector<Champ> c;
  for (std::size_t m = d.find("GRIB"); m != Octets::npos; m = d.find("GRIB", m + 4)) {
    const std::string msg = "message@" + std::to_string(m) + ' ';
    if (d.at(m + 7) == 2) {
      const std::uint64_t longueur = lire_be(d, m + 8, 8);
      c.push_back({msg + "longueur totale", m + 8, 8});
      for (std::size_t s = m + 16; d.compare(s, 4, "7777") != 0;) {
        const auto l = lire_be(d, s, 4);
        const int n = static_cast<unsigned char>(d.at(s + 4));
        const std::string sec = msg + "section " + std::to_string(n) + '@' + std::to_string(s - m) + ' ';
        c.push_back({sec + "longueur", s, 4});
        if (n == 3) c.push_back({sec + "nombre de points", s + 6, 4});
        if (n == 5) {
          c.push_back({sec + "nombre de valeurs", s + 5, 4});
          c.push_back({sec + "bits par valeur", s + 19, 1});
        }
        s += l;
      }
      m += longueur - 4;
    } else {
      const std::uint64_t longueur = lire_be(d, m + 4, 3);
      c.push_back({msg + "longueur totale", m + 4, 3});
      std::size_t s = m + 8;
      const int drapeaux = static_cast<unsigned char>(d.at(s + 7));
      c.push_back({msg + "section 1 longueur", s, 3});
      c.push_back({msg + "section 1 drapeaux", s + 7, 1});
      s += lire_be(d, s, 3);
      if (drapeaux & 0x80) {
        c.push_back({msg + "section 2 longueur", s, 3});
        c.push_back({msg + "section 2 Ni", s + 6, 2});
        c.push_back({msg + "section 2 Nj", s + 8, 2});
        s += lire_be(d, s, 3);
      }
      if (drapeaux & 0x40) {
        c.push_back({msg + "section 3 longueur", s, 3});
        s += lire_be(d, s, 3);
      }
      c.push_back({msg + "section 4 longueur", s, 3});
      c.push_back({msg + "section 4 bits par valeur", s + 10, 1});
      m += longueur - 4;
    }
  }
  return c;
}

struct Mutation {
  std::string nom;
  Octets octets;
};

// The fixed table of values each field takes in turn.
std::vector<Mutation> mutations(const Octets& sain) {
  std::vector<Mutation> v;
  for (const auto& c : champs(sain)) {
    const std::uint64_t orig = lire_be(sain, c.position, c.octets);
    const std::uint64_t max = c.octets == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * c.octets)) - 1;
    std::vector<std::pair<const char*, std::uint64_t>> valeurs;
    if (c.nom.ends_with("bits par valeur")) {
      valeurs = {{"0", 0}, {"1", 1}, {"33", 33}, {"64", 64}, {"255", 255}};
    } else if (c.nom.ends_with("drapeaux")) {
      valeurs = {{"sans sections 2 et 3", 0x00}, {"section 3 annoncée", orig | 0x40}, {"section 2 retirée", orig & 0x7F}};
    } else {
      valeurs = {{"zéro", 0},
                 {"moins un", orig - 1},
                 {"plus un", orig + 1},
                 {"moitié", orig / 2},
                 {"double", (orig * 2) & max},
                 {"maximum", max},
                 {"octet fort 0x7F", orig | (std::uint64_t{0x7F} << (8 * (c.octets - 1)))}};
    }
    for (const auto& [nom, valeur] : valeurs) {
      if ((valeur & max) == orig) continue;
      Mutation m{c.nom + " = " + nom, sain};
      ecrire_be(m.octets, c.position, c.octets, valeur & max);
      v.push_back(std::move(m));
    }
  }
  return v;
}

// What became of one run of `alvoctl grib`.
struct Sortie {
  bool fini = false;
  bool signal = false;
  int code = 0;
  std::string erreurs;
};

// Runs `alvoctl grib FICHIER` in `dossier` with an address-space limit, so a
// runaway allocation ends it rather than the machine.
Sortie importer(const std::filesystem::path& dossier, const std::filesystem::path& fichier) {
  QProcess p;
  p.setWorkingDirectory(QString::fromStdString(dossier.string()));
  p.setChildProcessModifier([] {
    const rlimit limite{rlim_t{4} << 30, rlim_t{4} << 30};
    ::setrlimit(RLIMIT_AS, &limite);
  });
  p.start(QStringLiteral(CORVEL_BIN_DIR "/alvoctl"), {QStringLiteral("grib"), QString::fromStdString(fichier.string())});
  Sortie i;
  // A bound for a hung importer only: a sound one answers in well under a second.
  i.fini = p.waitForFinished(20000);
  if (!i.fini) {
    p.kill();
    p.waitForFinished();
  }
  i.signal = p.exitStatus() != QProcess::NormalExit;
  i.code = p.exitCode();
  i.erreurs = p.readAllStandardError().toStdString();
  return i;
}

// Checks one damaged file against the table of a sound import; returns the
// fault seen, empty when it was imported or refused cleanly.
std::string verifier(const TempDir& dir, const Octets& fichier, const Octets& table_saine) {
  const auto table = dir.path() / "gribdata.db";
  const auto f = dir.write("mute.grib", fichier);
  dir.write("gribdata.db", table_saine);
  const Sortie i = importer(dir.path(), f);
  if (!i.fini) return "bloqué (tué au bout de 20 s)";
  if (i.signal) return "fin sur un signal : " + i.erreurs.substr(0, 300);
  std::string defaut;
  if (i.code == 0) {
    try {
      if (platform::Table::open(table).record_count() <= 0) defaut = "importé sans point";
    } catch (const std::exception& e) {
      defaut = std::string("importé, table illisible : ") + e.what();
    }
  } else if (i.code == 1) {
    if (i.erreurs.find("alvoctl grib: ") == std::string::npos) defaut = "refus sans message : " + i.erreurs;
    else if (lire(table) != table_saine) defaut = "refusé, ancienne table changée";
  } else {
    defaut = "code de sortie " + std::to_string(i.code) + " : " + i.erreurs;
  }
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path() != f && e.path() != table) defaut += " ; laissé " + e.path().filename().string();
  return defaut;
}

// A table of a sound import, the old table every damaged file must keep.
Octets table_de_reference() {
  TempDir dir;
  const Sortie i = importer(dir.path(), donnee("gfs_10m_uv_2p5deg.grib2"));
  if (!i.fini || i.signal || i.code != 0) throw std::runtime_error("import de référence : " + i.erreurs);
  return lire(dir.path() / "gribdata.db");
}

struct Source {
  const char* nom;
  // The sound file, made in the folder given.
  std::function<Octets(const TempDir&)> sain;
};

class GribMute : public ::testing::TestWithParam<Source> {};

TEST_P(GribMute, ChaqueFichierAbimeImporteOuRefuseSansToucherLaTable) {
  TempDir travail;
  const Octets sain = GetParam().sain(travail);
  const Octets table = table_de_reference();
  TempDir dir;
  // The harness itself: the sound file imports.
  ASSERT_EQ(verifier(dir, sain, table), "");
  ASSERT_TRUE(std::filesystem::exists(dir.path() / "gribdata.db"));
  const auto cas = mutations(sain);
  ASSERT_GE(cas.size(), 40u);
  std::vector<std::string> fautes;
  for (const auto& m : cas) {
    const std::string d = verifier(dir, m.octets, table);
    if (!d.empty()) fautes.push_back(m.nom + " : " + d);
  }
  std::ostringstream s;
  for (const auto& f : fautes) s << "\n  " << f;
  EXPECT_TRUE(fautes.empty()) << fautes.size() << " fichiers abîmés sur " << cas.size() << " mal traités :" << s.str();
}

Octets eta_vent() {
  // The Eta message carrying 10u and 10v as two fields of one message.
  const auto f = donnee("pygrib-eta.grb");
  const Octets eta = lire(f);
  const auto offset = std::stoul(outil("grib_get", {"-p", "offset", "-w", "shortName=10u", f.string()}));
  return eta.substr(offset, lire_be(eta, offset + 8, 8));
}

INSTANTIATE_TEST_SUITE_P(
    Grib, GribMute,
    ::testing::Values(Source{"gfs_grib2", [](const TempDir&) { return lire(donnee("gfs_10m_uv_2p5deg.grib2")); }},
                      Source{"eta_deux_champs_un_message", [](const TempDir&) { return eta_vent(); }},
                      Source{"paire_grib1",
                             [](const TempDir& d) {
                               const auto v = d.path() / "v.grib";
                               outil("grib_set", {"-s", "shortName=10v", donnee("regular_gg_sfc.grib").string(), v.string()});
                               return lire(donnee("regular_gg_sfc.grib")) + lire(v);
                             }}),
    [](const auto& info) { return std::string(info.param.nom); });

// The damaged files kept with the shared data, each of which once ended or hung the importer.
TEST(GribMute, EntreesAbimeesPartageesRefusees) {
  const Octets table = table_de_reference();
  const auto dossier = std::filesystem::path(CORVEL_SHARED_DATA) / "bad-inputs" / "grib";
  std::vector<std::filesystem::path> fichiers;
  for (const auto& e : std::filesystem::directory_iterator(dossier))
    if (e.path().extension() == ".grib") fichiers.push_back(e.path());
  std::sort(fichiers.begin(), fichiers.end());
  ASSERT_GE(fichiers.size(), 6u);
  TempDir dir;
  for (const auto& f : fichiers) {
    SCOPED_TRACE(f.filename().string());
    EXPECT_EQ(verifier(dir, lire(f), table), "");
    // A damaged message is never half taken: the file is refused.
    EXPECT_EQ(lire(dir.path() / "gribdata.db"), table);
  }
}

// Packed values damaged inside a sound frame, found by fuzz_grib: ecCodes
// stops on one of its assertions while unpacking the second message's
// complex-packed groups (bytes of another file in its section 7). The
// decoding child ends; the file is refused.
TEST(GribMute, ValeursCompresseesAbimeesRefusees) {
  const Octets table = table_de_reference();
  Octets f = lire(donnee("gfs_10m_uv_2p5deg.grib2"));
  f.replace(14830, 6644, lire(donnee("uv_on_different_levels.grib")).substr(3819, 6644));
  TempDir dir;
  EXPECT_EQ(verifier(dir, f, table), "");
  EXPECT_EQ(lire(dir.path() / "gribdata.db"), table);
}

}  // namespace
}  // namespace corvel::grib::test
