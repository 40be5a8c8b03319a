/*
 * Predicts tide heights from the harmonic constituents held in a port's table, and finds the day's
 * high and low waters. lire_harmoniques loads the constituents, and PredicteurComplet maps each
 * name once to a row of kDefinitions. hauteur sums one cosine per constituent at an instant, using
 * the longitudes from astro and the corrections from nodal. extremes_complets samples hauteur each
 * minute and places each turn with a parabola.
 */
#include "marees/harmonique.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace corvel::marees {

namespace fs = std::filesystem;

platform::TableSchema schema_harmoniques() {
  using platform::FieldType;
  // Each row is one constituent of one port, and lire_harmoniques reads all the rows of a port.
  return {{{"Nom_port", FieldType::Text, 30},
           {"Onde", FieldType::Text, 10},
           {"Amplitude", FieldType::Float, 0},
           {"Phase", FieldType::Float, 0}},
          {}};
}

std::vector<OndeHarmonique> lire_harmoniques(const fs::path& table, std::string_view port) {
  auto t = platform::Table::open(table);
  // Only rows whose port name matches exactly are read. A port with no rows gives an empty list,
  // and the predictor then returns z0 alone.
  t.set_filter({{"Nom_port", platform::Value(std::string(port))}});
  std::vector<OndeHarmonique> v;
  for (t.first(); !t.eof(); t.next())
    v.push_back({t.as_string("Onde"), t.as_float("Amplitude"), t.as_float("Phase")});
  return v;
}

namespace {

constexpr double kRad = std::numbers::pi / 180;

// Mean longitudes (degrees) at a UT instant: Moon s, Sun h, lunar perigee p,
// lunar node N, solar perigee p1, and the mean solar hour angle T (180 at
// midnight).
struct Astro {
  double T, s, h, p, N, p1;
};

Astro astro(double jours) {
  // Days since 1970 become a Julian date, and c counts centuries of 36525 days from the epoch at
  // 2451545.0. Each longitude is a polynomial in c and is not reduced to 0–360 here.
  const double jd = jours + 2440587.5;
  const double c = (jd - 2451545.0) / 36525;
  Astro a;
  a.s = 218.3164477 + 481267.88123421 * c - 0.0015786 * c * c;
  a.h = 280.46646 + 36000.76983 * c + 0.0003032 * c * c;
  a.p = 83.3532465 + 4069.0137287 * c - 0.0103200 * c * c;
  a.N = 125.04452 - 1934.136261 * c + 0.0020708 * c * c;
  a.p1 = 282.93735 + 1.71946 * c + 0.00046 * c * c;
  // T comes from the fraction of the UT day at 15 degrees per hour plus 180, so noon gives 360.
  const double heures = (jours - std::floor(jours)) * 24;
  a.T = 15 * heures + 180;
  return a;
}

// Nodal families: factor f and angle u (degrees) from the longitudes of the
// Moon's node N and perigee p, as the IHO's constituent list gives them.
enum class Noeud { Aucun, M2, O1, K1, K2, J1, OO1, Mf, Mm, M3, L2, M1 };
// This must equal the number of Noeud values, since hauteur makes one FU per value by casting the
// index.
constexpr int kFamilles = 12;

struct FU {
  double f = 1, u = 0;
};

FU par_composantes(double fsinu, double fcosu) {
  // Factor and angle come from the components f sin u and f cos u; atan2 keeps the quadrant and
  // gives u in degrees between −180 and 180.
  return {std::hypot(fsinu, fcosu), std::atan2(fsinu, fcosu) / kRad};
}

FU nodal(Noeud n, double N_deg, double p_deg) {
  const double N = N_deg * kRad, p = p_deg * kRad;
  const double c1 = std::cos(N), c2 = std::cos(2 * N), c3 = std::cos(3 * N);
  const double s1 = std::sin(N), s2 = std::sin(2 * N), s3 = std::sin(3 * N);
  switch (n) {
    case Noeud::Aucun: return {};
    case Noeud::M2: return {1.0007 - 0.0373 * c1 + 0.0002 * c2, -2.14 * s1};
    case Noeud::O1: return {1.0176 + 0.1871 * c1 - 0.0147 * c2, 10.80 * s1 - 1.34 * s2 + 0.19 * s3};
    case Noeud::K1: return {1.0060 + 0.1150 * c1 - 0.0088 * c2 + 0.0006 * c3, -8.86 * s1 + 0.68 * s2 - 0.07 * s3};
    case Noeud::K2: return {1.0246 + 0.2863 * c1 + 0.0083 * c2 - 0.0015 * c3, -17.74 * s1 + 0.68 * s2 - 0.04 * s3};
    case Noeud::J1: return {1.1029 + 0.1676 * c1 - 0.0170 * c2 + 0.0016 * c3, -12.94 * s1 + 1.34 * s2 - 0.19 * s3};
    case Noeud::OO1: return {1.1027 + 0.6504 * c1 + 0.0317 * c2 - 0.0014 * c3, -36.68 * s1 + 4.02 * s2 - 0.57 * s3};
    case Noeud::Mf: return {1.084 + 0.415 * c1 + 0.039 * c2, -23.7 * s1 + 2.7 * s2 - 0.4 * s3};
    case Noeud::Mm: return {1 - 0.1311 * c1 + 0.0538 * std::cos(2 * p) + 0.0205 * std::cos(2 * p - N), 0};
    case Noeud::M3: {
      const FU m = nodal(Noeud::M2, N_deg, p_deg);
      // M3 takes M2's factor to the power 1.5 but has its own angle.
      return {std::pow(m.f, 1.5), -3.21 * s1};
    }
    case Noeud::L2:
      return par_composantes(
          -0.2505 * std::sin(2 * p) - 0.1102 * std::sin(2 * p - N) - 0.0156 * std::sin(2 * p - 2 * N) - 0.037 * s1,
          1 - 0.2505 * std::cos(2 * p) - 0.1102 * std::cos(2 * p - N) - 0.0156 * std::cos(2 * p - 2 * N) - 0.037 * c1);
    case Noeud::M1:
      return par_composantes(std::sin(p) + 0.2 * std::sin(p - N), 2 * (std::cos(p) + 0.2 * std::cos(p - N)));
  }
  return {};
}

// A constituent: its argument T, s, h, p, p1 multipliers and phase (degrees),
// and its nodal correction as a product of families (power: sign and count).
struct Definition {
  const char* nom;
  int T, s, h, p, p1;
  double phase;
  // Unused slots hold kRien, whose power 0 makes hauteur skip them.
  std::array<std::pair<Noeud, int>, 3> noeuds;
};

using N_ = Noeud;
constexpr std::pair<Noeud, int> kRien{N_::Aucun, 0};

const std::array kDefinitions = std::to_array<Definition>({
    {"SA", 0, 0, 1, 0, 0, 0, {kRien, kRien, kRien}},
    {"SSA", 0, 0, 2, 0, 0, 0, {kRien, kRien, kRien}},
    {"MM", 0, 1, 0, -1, 0, 0, {{{N_::Mm, 1}, kRien, kRien}}},
    {"MSF", 0, 2, -2, 0, 0, 0, {{{N_::M2, -1}, kRien, kRien}}},
    {"MF", 0, 2, 0, 0, 0, 0, {{{N_::Mf, 1}, kRien, kRien}}},
    {"MTM", 0, 3, 0, -1, 0, 0, {{{N_::Mf, 1}, kRien, kRien}}},
    {"MSQM", 0, 4, -2, 0, 0, 0, {{{N_::Mf, 1}, kRien, kRien}}},
    {"2Q1", 1, -4, 1, 2, 0, 90, {{{N_::O1, 1}, kRien, kRien}}},
    {"SGM", 1, -4, 3, 0, 0, 90, {{{N_::O1, 1}, kRien, kRien}}},
    {"Q1", 1, -3, 1, 1, 0, 90, {{{N_::O1, 1}, kRien, kRien}}},
    {"RHO1", 1, -3, 3, -1, 0, 90, {{{N_::O1, 1}, kRien, kRien}}},
    {"O1", 1, -2, 1, 0, 0, 90, {{{N_::O1, 1}, kRien, kRien}}},
    {"M1", 1, -1, 1, 1, 0, -90, {{{N_::M1, 1}, kRien, kRien}}},
    {"P1", 1, 0, -1, 0, 0, 90, {kRien, kRien, kRien}},
    {"S1", 1, 0, 0, 0, 0, 0, {kRien, kRien, kRien}},
    {"K1", 1, 0, 1, 0, 0, -90, {{{N_::K1, 1}, kRien, kRien}}},
    {"J1", 1, 1, 1, -1, 0, -90, {{{N_::J1, 1}, kRien, kRien}}},
    {"OO1", 1, 2, 1, 0, 0, -90, {{{N_::OO1, 1}, kRien, kRien}}},
    {"EP2", 2, -5, 4, 1, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"2N2", 2, -4, 2, 2, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"MU2", 2, -4, 4, 0, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    // TICON-4 names four constituents by Doodson numbers of its own: 3N2
    // 257.555 (MKS2's frequency), 3L2 265.555, T3 381.555, R3 383.555 (SK3).
    // Their phases only make sense with those arguments.
    {"3N2", 2, -2, 4, 0, 0, 0, {{{N_::M2, 1}, {N_::K2, 1}, kRien}}},
    {"N2", 2, -3, 2, 1, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"NU2", 2, -3, 4, -1, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"MA2", 2, -2, 1, 0, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"M2", 2, -2, 2, 0, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"MB2", 2, -2, 3, 0, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"LAMBDA2", 2, -1, 0, 1, 0, 180, {{{N_::M2, 1}, kRien, kRien}}},
    {"L2", 2, -1, 2, -1, 0, 180, {{{N_::L2, 1}, kRien, kRien}}},
    {"3L2", 2, -1, 2, 0, 0, 0, {{{N_::L2, 1}, kRien, kRien}}},
    {"T2", 2, 0, -1, 0, 1, 0, {kRien, kRien, kRien}},
    {"S2", 2, 0, 0, 0, 0, 0, {kRien, kRien, kRien}},
    {"R2", 2, 0, 1, 0, -1, 180, {kRien, kRien, kRien}},
    {"K2", 2, 0, 2, 0, 0, 0, {{{N_::K2, 1}, kRien, kRien}}},
    {"MKS2", 2, -2, 4, 0, 0, 0, {{{N_::M2, 1}, {N_::K2, 1}, kRien}}},
    {"2SM2", 2, 2, -2, 0, 0, 0, {{{N_::M2, -1}, kRien, kRien}}},
    {"M3", 3, -3, 3, 0, 0, 180, {{{N_::M3, 1}, kRien, kRien}}},
    {"T3", 3, 0, -1, 0, 0, 0, {kRien, kRien, kRien}},
    {"S3", 3, 0, 0, 0, 0, 180, {kRien, kRien, kRien}},
    {"R3", 3, 0, 1, 0, 0, -90, {{{N_::K1, 1}, kRien, kRien}}},
    {"MN4", 4, -5, 4, 1, 0, 0, {{{N_::M2, 2}, kRien, kRien}}},
    {"M4", 4, -4, 4, 0, 0, 0, {{{N_::M2, 2}, kRien, kRien}}},
    {"N4", 4, -6, 4, 2, 0, 0, {{{N_::M2, 2}, kRien, kRien}}},
    {"MS4", 4, -2, 2, 0, 0, 0, {{{N_::M2, 1}, kRien, kRien}}},
    {"S4", 4, 0, 0, 0, 0, 0, {kRien, kRien, kRien}},
    {"2MK5", 5, -4, 5, 0, 0, -90, {{{N_::M2, 2}, {N_::K1, 1}, kRien}}},
    {"2MO5", 5, -6, 5, 0, 0, 90, {{{N_::M2, 2}, {N_::O1, 1}, kRien}}},
    {"M6", 6, -6, 6, 0, 0, 0, {{{N_::M2, 3}, kRien, kRien}}},
    {"2MS6", 6, -4, 4, 0, 0, 0, {{{N_::M2, 2}, kRien, kRien}}},
    {"M8", 8, -8, 8, 0, 0, 0, {{{N_::M2, 4}, kRien, kRien}}},
});

// Searches in order for an exact, case-sensitive match and returns -1 when the name is absent.
int trouver(std::string_view nom) {
  for (std::size_t i = 0; i < kDefinitions.size(); ++i)
    if (nom == kDefinitions[i].nom) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool onde_connue(std::string_view nom) { return trouver(nom) >= 0; }

PredicteurComplet::PredicteurComplet(const std::vector<OndeHarmonique>& ondes, double z0_mm)
    : ondes_(ondes), z0_(z0_mm) {
  for (const auto& o : ondes_) {
    const int i = trouver(o.nom);
    // Every name is checked at construction, so hauteur can index kDefinitions without a test; one
    // unknown name rejects the whole set.
    if (i < 0) throw std::invalid_argument("onde inconnue : " + o.nom);
    index_.push_back(i);
  }
}

double PredicteurComplet::hauteur(double jours) const {
  const Astro a = astro(jours);
  std::array<FU, kFamilles> familles;
  // The corrections depend only on the instant, so each family is computed once per call, not once
  // per constituent.
  for (int n = 0; n < kFamilles; ++n) familles[n] = nodal(static_cast<Noeud>(n), a.N, a.p);
  double total = z0_;
  for (std::size_t k = 0; k < ondes_.size(); ++k) {
    const auto& d = kDefinitions[index_[k]];
    double f = 1, u = 0;
    for (const auto& [famille, puissance] : d.noeuds) {
      if (puissance == 0) continue;
      const FU fu = familles[static_cast<int>(famille)];
      // The constituent's factor is the product of its families' factors, each raised to the
      // magnitude of its power; its angle adds power times each family's angle.
      f *= std::pow(fu.f, std::abs(puissance));
      u += puissance * fu.u;
    }
    // The argument V is the sum of the multipliers times the longitudes plus the fixed phase; for
    // M2 that is 2T − 2s + 2h.
    const double v = d.T * a.T + d.s * a.s + d.h * a.h + d.p * a.p + d.p1 * a.p1 + d.phase;
    // fmod only bounds the angle, and a negative remainder gives the same cosine. The sum starts
    // at z0 and is returned divided by 1000.
    total += f * ondes_[k].amplitude * std::cos(std::fmod(v + u - ondes_[k].phase, 360.0) * kRad);
  }
  return total / 1000;
}

double jours_1970(int annee, int mois, int jour) {
  using namespace std::chrono;
  // Gives the whole number of days since the 1970 epoch at midnight UT of that date, so the 2nd of
  // January 1970 gives 1.
  const sys_days d{year{annee} / month{static_cast<unsigned>(mois)} / day{static_cast<unsigned>(jour)}};
  return static_cast<double>(d.time_since_epoch().count());
}

std::vector<ExtremeComplet> extremes_complets(const PredicteurComplet& p, int annee, int mois, int jour) {
  const double j0 = jours_1970(annee, mois, jour);
  // Heights each minute from one minute before the day to one after it.
  std::vector<double> h(kMinutesJour + 2);
  for (int i = 0; i < static_cast<int>(h.size()); ++i) h[i] = p.hauteur(j0 + (i - 1) / 1440.0);
  std::vector<ExtremeComplet> v;
  for (int i = 1; i + 1 < static_cast<int>(h.size()); ++i) {
    const double a = h[i - 1], b = h[i], c = h[i + 1];
    // A high needs a strict rise and then no rise, and a low is the mirror of that. A flat top of
    // two equal minutes is therefore counted once, at its first minute.
    const bool haut = b > a && b >= c, bas = b < a && b <= c;
    if (!haut && !bas) continue;
    // The parabola through the three minutes places the turn within the minute.
    const double den = a - 2 * b + c;
    // dx is the vertex offset from sample i, in minutes. With a = 1, b = 3, c = 2: den = −3 and dx
    // = 0.5 × (−1) / (−3) ≈ 0.167.
    const double dx = den != 0 ? 0.5 * (a - c) / den : 0;
    const double minute = (i - 1) + dx;
    // A turn that the parabola places just outside the day belongs to the neighbouring day and is
    // dropped.
    if (minute < 0 || minute >= 1440) continue;
    // The height at the vertex is b − 0.25(a − c)dx, which gives 3.042 in the example above.
    v.push_back({haut, minute, b - 0.25 * (a - c) * dx});
  }
  return v;
}

}  // namespace corvel::marees
