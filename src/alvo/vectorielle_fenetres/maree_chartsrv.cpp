/*
 * Loads the server's tide file into a list of heights, stores it in a table, and derives from the
 * same list the day's high and low waters, the height at station time and the safety bar.
 * `lire_maree` puts a 0 at index 0, so index k (k ≥ 1) is the height at (k − 1) × 6 minutes.
 * `ecrire_table_maree`, `extremes_maree`, `hauteur_maintenant` and `barre_securite` all read that
 * layout. `rec` clamps every index, so searches that run past the end keep reading the last value.
 */
#include "alvo/vectorielle_fenetres/maree_chartsrv.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "shared/contrats/nombre.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::vectorielle_fenetres {

namespace fs = std::filesystem;

platform::TableSchema schema_maree_chartsrv() {
  return {{{"Hauteur", platform::FieldType::Float, 0}}, {}};
}

std::vector<double> lire_maree(const fs::path& fichier, double correction) {
  std::ifstream in(fichier, std::ios::binary);
  if (!in) throw std::runtime_error("maree.txt illisible");
  // Index 0 is the leading 0, so the first line read becomes index 1, the 00:00 height.
  std::vector<double> h{0.0};
  int numero = 0;
  for (std::string l; std::getline(in, l);) {
    ++numero;
    // Drops the CR of CR LF files so the number parser sees only the digits.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    const auto v = contrats::lire_nombre(l);
    if (!v) throw std::runtime_error("maree.txt ligne " + std::to_string(numero) + " : nombre illisible « " + l + " »");
    // Centimetres to metres plus the correction, floored at 0: "250" with −0.3 gives 2.2, and "10"
    // with −0.3 gives −0.2, which is stored as 0.
    h.push_back(std::max(0.0, *v / 100.0 + correction));
  }
  return h;
}

void ecrire_table_maree(const fs::path& table, const std::vector<double>& hauteurs) {
  auto t = platform::Table::open_or_create(table, schema_maree_chartsrv());
  platform::TableTransaction tr(t);
  // Clears earlier records so the table holds only this list, with the leading 0 as its first
  // record.
  t.empty();
  for (double v : hauteurs) {
    t.append();
    t.set_float("Hauteur", v);
    t.post();
  }
  tr.commit();
}

namespace {

// Reading past the last record gives the last record again.
double rec(const std::vector<double>& h, int k) {
  // Out-of-range indices read an end value: with 241 values, k = −1 reads h[0] and k = 300 reads
  // h[240].
  return h[static_cast<std::size_t>(std::clamp(k, 0, static_cast<int>(h.size()) - 1))];
}

std::optional<int> chercher(const std::vector<double>& h, int depart, bool pleine_mer) {
  // Starts two records past `depart` and tests up to record 241. At that end, r + 1 is clamped
  // back to the last value, so the difference there is 0 and no extreme is found at the edge.
  for (int r = depart + 2; r <= kEnregistrementsJour; ++r) {
    const double ecart = rec(h, r + 1) - rec(h, r);
    // For high water it returns the first r whose next value falls by more than 0.0001 (h[5] =
    // 2.0, h[6] = 1.9 gives 5); for low water, the first r whose next value rises. Equal
    // neighbours never match, so a plateau does not end the search.
    if (pleine_mer ? ecart < -0.0001 : ecart > 0.0001) return r;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::optional<ExtremeMaree>> extremes_maree(const std::vector<double>& h) {
  std::vector<std::optional<ExtremeMaree>> v;
  // With only the leading 0 there is no day to search: the result is empty, not four empty slots.
  if (h.size() < 2) return v;
  // Skips values equal to the first day value h[1] to find the first change, which sets the order
  // of the searches.
  std::size_t k = 2;
  while (k < h.size() && h[k] == h[1]) ++k;
  if (k >= h.size()) return v;  // no direction: a flat day shows no extreme
  // A first change upward means rising water, so the first search is for high water.
  bool pleine_mer = h[k] > h[1];
  int depart = 0;
  for (int i = 0; i < 4; ++i, pleine_mer = !pleine_mer) {
    const auto r = chercher(h, depart, pleine_mer);
    if (!r) {
      v.push_back(std::nullopt);
      // After a miss the next search restarts from record 4 (depart + 2), not from where the miss
      // began.
      depart = 2;
      continue;
    }
    // Record r stands for (r − 1) × 6 minutes: r = 101 gives 600 minutes, which is 10:00.
    const int minutes = (*r - 1) * 6;
    v.push_back(ExtremeMaree{pleine_mer, *r, minutes / 60, minutes % 60, rec(h, *r)});
    // The next search begins two records after this extreme.
    depart = *r;
  }
  return v;
}

// Only a leading sign is flipped; an empty text or one without a sign comes back unchanged.
std::string inverser_signe(const std::string& fuseau) {
  if (fuseau.empty()) return fuseau;
  std::string s = fuseau;
  if (s[0] == '+') s[0] = '-';
  else if (s[0] == '-') s[0] = '+';
  return s;
}

int nombre_fuseau(const std::string& fuseau) {
  std::size_t i = 0;
  int signe = 1;
  if (i < fuseau.size() && (fuseau[i] == '+' || fuseau[i] == '-')) signe = fuseau[i++] == '-' ? -1 : 1;
  int n = 0;
  // Digits are read while the total is below 1000: "+0530" gives 530, "-12h" gives −12, and
  // "12345" stops at 1234.
  for (; i < fuseau.size() && fuseau[i] >= '0' && fuseau[i] <= '9' && n < 1000; ++i) n = n * 10 + (fuseau[i] - '0');
  return signe * n;
}

std::string nombre_court(double v) {
  char t[64];
  // "%.15g" drops trailing zeros (2.50 prints "2.5"), and −0.0 is mapped to 0 so it never prints
  // "-0".
  std::snprintf(t, sizeof t, "%.15g", v == 0.0 ? 0.0 : v);
  return t;
}

HauteurMaintenant hauteur_maintenant(const std::vector<double>& h, const QDateTime& heure_station, const QDate& jour) {
  HauteurMaintenant r;
  // Station time on another day shows "xxx.xx", with the marker at the left edge (3) for an
  // earlier day or the right edge (308) for a later one.
  if (heure_station.date() != jour) {
    r.hors_jour = true;
    r.texte = "xxx.xx";
    r.x_marqueur = heure_station.date() < jour ? 3 : 308;
    return r;
  }
  const int m = heure_station.time().hour() * 60 + heure_station.time().minute();
  // Minutes scaled to pixels from x = 8: 12:00 is 720 × 0.2034722… = 146.5, which rounds half-even
  // to 146, giving 154.
  r.x_marqueur = static_cast<int>(shared::round_half_even_int(m * 0.20347222222222222222)) + 8;
  // Without heights the marker still moves, but no height or text is set.
  if (h.empty()) return r;
  // Value k stands for (k - 1) x 6 minutes, as the extremes read them.
  const int k = static_cast<int>(shared::round_half_even_int(m / 6.0)) + 1;
  const double v = std::max(0.0, shared::round_decimals(rec(h, k), 2));
  const std::string t = nombre_court(v);
  // Texts of 7 characters or more are not shown; `hauteur` and `texte` then stay empty.
  if (t.size() < 7) {
    r.hauteur = v;
    r.texte = t;
  }
  return r;
}

BarreSecurite barre_securite(const std::vector<double>& h, int niveau) {
  BarreSecurite b;
  // The maximum includes the leading 0, so it is never negative; an empty list counts as 0.
  const double plus_haute = h.empty() ? 0.0 : *std::max_element(h.begin(), h.end());
  // Tenths of a metre: a highest value of 4.56 gives 46.
  b.maximum = niveau == 0 ? 0 : static_cast<int>(shared::round_half_even_int(plus_haute * 10));
  // With maximum 46, level 19 gives position 27; level 60 is clamped to 0.
  b.position = std::clamp(b.maximum - niveau, 0, std::max(0, b.maximum));
  return b;
}

std::optional<int> ligne_niveau(int position, int maximum) {
  if (maximum <= 0) return std::nullopt;
  // Maps positions 0..maximum onto 6..148: position 27 of 46 gives 27 × 142 / 46 = 83.35, which
  // rounds to 83, plus 6 = 89.
  return static_cast<int>(shared::round_half_even_int(position * 142.0 / maximum)) + 6;
}

}  // namespace corvel::alvo::vectorielle_fenetres
