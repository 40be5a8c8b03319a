#pragma once
// The alarm board's data: the six markers (four alarm inputs, two relays)
// placed and named on a picture of the boat, kept per boat in
// "bd/capteurs.DB", and their states from the boat's last event in
// "bd/log.db".
#include <array>
#include <filesystem>
#include <optional>
#include <string>

namespace corvel::repetiteurs {

inline constexpr int kMarqueurs = 6;  // AL1-AL4, relay 1, relay 2

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct ConfigTableau {
  std::array<std::string, kMarqueurs> noms;
  std::array<Point, kMarqueurs> positions;
  int fond = 0;  // 0 "Monocoque", 1 "Multicoques", 2 "Moteur"
  bool operator==(const ConfigTableau&) const = default;
};

// Names "AL1" ... "AL4", "Relais 1", "Relais 2"; markers stacked 14, 46, 78,
// 112, 144 and 176 pixels below the top of the names panel, at `x`.
ConfigTableau config_defaut(int x, int haut_panneau);

// The boat's row, made with the defaults ("Ecran" 0, "Fond" 0) when missing.
ConfigTableau lire_tableau(const std::filesystem::path& capteurs, const std::string& navire,
                           const ConfigTableau& defaut);
void ecrire_tableau(const std::filesystem::path& capteurs, const std::string& navire, const ConfigTableau& c);

// "Pompe de cale" is stored "Pompexdexcale".
std::string nom_marqueur(std::string saisi);

struct EtatsTableau {
  std::array<bool, kMarqueurs> allumes{};
  std::string legende;  // "Etat au <date>: -<nature>-"
};

// From the boat's last row of the event table, when its type is above 12.
// A boat without any row gets one (type 13, "Création", all off, now); a
// missing table is not made here and gives nothing.
std::optional<EtatsTableau> lire_etats(const std::filesystem::path& log, const std::string& navire);

}  // namespace corvel::repetiteurs
