#pragma once
// The tide window's day: "maree_chartsrv.db" loaded from the server's
// "maree.txt" (record 0 a leading 0, then one height every 6 minutes from
// 00:00 station time), its high and low waters, the height now and the
// safety bar.
#include <QDate>
#include <QDateTime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/table.hpp"

namespace corvel::alvo::vectorielle_fenetres {

inline constexpr const char* kTableMaree = "maree_chartsrv.db";
inline constexpr int kEnregistrementsJour = 241;  // the leading 0 and 240 values

platform::TableSchema schema_maree_chartsrv();

// Reads "maree.txt" (whole centimetres, one a line) as metres + `correction`,
// negatives 0, behind the leading 0. Throws std::runtime_error naming the line
// of a number that cannot be read, or when the file cannot be opened.
std::vector<double> lire_maree(const std::filesystem::path& fichier, double correction);
// Replaces the table's records by `hauteurs` (the leading 0 included), in one
// transaction.
void ecrire_table_maree(const std::filesystem::path& table, const std::vector<double>& hauteurs);

struct ExtremeMaree {
  bool pleine_mer = false;
  int enregistrement = 0;  // r
  int heures = 0, minutes = 0;
  double hauteur = 0;
};
// Four searches in the day's order (rising: HW LW HW LW, falling: LW HW LW
// HW); a search that finds nothing leaves its slot empty. A day whose values
// are all equal has no direction and no extreme.
std::vector<std::optional<ExtremeMaree>> extremes_maree(const std::vector<double>& hauteurs);

// "+1" -> "-1", "-1" -> "+1"; anything else unchanged.
std::string inverser_signe(const std::string& fuseau);
// The leading whole number of a time-zone text, 0 without one.
int nombre_fuseau(const std::string& fuseau);

struct HauteurMaintenant {
  bool hors_jour = false;  // station time is not on the picked day: "xxx.xx"
  int x_marqueur = 3;      // the now-marker's left
  std::optional<double> hauteur;  // rounded to 2 decimals, shown when its text is short enough
  std::string texte;              // what the height field shows
};
// `heure_station` = now + (time-zone number - the UT offset setting) hours.
HauteurMaintenant hauteur_maintenant(const std::vector<double>& hauteurs, const QDateTime& heure_station,
                                     const QDate& jour);

struct BarreSecurite {
  int maximum = 0;
  int position = 0;
};
// Maximum = round(largest height x 10) (0 with a safety level of 0),
// position = maximum - level within [0, maximum].
BarreSecurite barre_securite(const std::vector<double>& hauteurs, int niveau_dixiemes);
// The level line's top for a bar position; nothing while the maximum is 0.
std::optional<int> ligne_niveau(int position, int maximum);

// The shortest general form of a number, point separator ("2.5", "3").
std::string nombre_court(double v);

}  // namespace corvel::alvo::vectorielle_fenetres
