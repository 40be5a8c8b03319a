/*
 * Turns radar target (TTM) sentences into stored targets and keeps the table of tracked targets.
 * lire_ttm splits a sentence into raw fields. calculer_cible converts those fields to nautical
 * miles, knots and true degrees around the boat's position and course over ground.
 * CiblesRadar::phrase chains the two, updates or appends the row named "ARPA"+number, then places
 * its mark. A sentence that fails to decode is counted and rethrown before the table is opened.
 * purger deletes stale rows first, then removes their marks once the table is closed.
 */
#include "alvo/targets/ttm.hpp"

#include <cmath>
#include <vector>

#include "alvo/intake/schemas.hpp"
#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::targets {

// The rule tables, the buffer and the targets' tables are the intake's.
using namespace intake;

namespace {

// Everything from '*' on is dropped, then the text is split at every comma, keeping empty fields:
// "$RATTM,01,,2.5*3C" gives "$RATTM", "01", "" and "2.5". Text with no comma gives one field.
std::vector<std::string_view> champs(std::string_view phrase) {
  phrase = phrase.substr(0, phrase.find('*'));
  std::vector<std::string_view> r;
  std::size_t d = 0;
  while (true) {
    const auto v = phrase.find(',', d);
    r.push_back(phrase.substr(d, v == std::string_view::npos ? std::string_view::npos : v - d));
    if (v == std::string_view::npos) break;
    d = v + 1;
  }
  return r;
}

// An empty field reads as 0 rather than failing. A non-empty field must parse with "." as the
// decimal point and be finite, or ErreurTtm names the field.
double nombre(std::string_view t, const char* quoi) {
  if (t.empty()) return 0.0;
  const auto v = contrats::lire_nombre(t, shared::kPoint);
  if (!v || !std::isfinite(*v)) throw ErreurTtm(std::string("champ TTM non numérique (") + quoi + ")");
  return *v;
}

// Rounds half to even before wrapping, so the result is a whole degree in [0, 360). For 370.5 it
// rounds to 370 and gives 10. For -5, fmod keeps the sign, so the correction gives 355.
double modulo_360_arrondi(double a) {
  double r = std::fmod(shared::round_half_even(a), 360.0);
  if (r < 0.0) r += 360.0;
  return r;
}

// The caller must make sure t holds de+n characters. For "123456.78" with de=2 and n=2 the result
// is 34.
int chiffres(std::string_view t, std::size_t de, std::size_t n) {
  int v = 0;
  for (std::size_t i = de; i < de + n; ++i) {
    if (t[i] < '0' || t[i] > '9') throw ErreurTtm("heure TTM invalide");
    v = v * 10 + (t[i] - '0');
  }
  return v;
}

}  // namespace

PhraseTtm lire_ttm(std::string_view phrase) {
  const auto c = champs(phrase);
  // A missing trailing field reads as empty, so a short sentence still decodes, with zeros and
  // empty texts. Field 0, the header, is never checked.
  auto f = [&](std::size_t i) { return i < c.size() ? c[i] : std::string_view{}; };
  if (c.size() < 2 || f(1).empty()) throw ErreurTtm("phrase TTM sans numéro de cible");
  PhraseTtm p;
  p.numero = std::string(f(1).substr(0, 10));
  p.distance = nombre(f(2), "distance");
  p.relevement = nombre(f(3), "relèvement");
  // Only a leading 'R' makes the angle relative; any other letter or an empty field means true.
  p.relevement_relatif = !f(4).empty() && f(4).front() == 'R';
  p.vitesse = nombre(f(5), "vitesse");
  p.route = nombre(f(6), "route");
  p.route_relative = !f(7).empty() && f(7).front() == 'R';
  p.distance_cpa = nombre(f(8), "distance CPA");
  p.temps_cpa = nombre(f(9), "temps CPA");
  p.unites = std::string(f(10));
  p.nom = std::string(f(11).substr(0, 40));
  p.statut = std::string(f(12).substr(0, 10));
  p.reference = std::string(f(13).substr(0, 10));
  p.heure = std::string(f(14));
  p.acquisition = std::string(f(15).substr(0, 10));
  return p;
}

CibleRadar calculer_cible(const PhraseTtm& p, const shared::t_position& navire, double cap_fond,
                          shared::DateTime maintenant) {
  CibleRadar c;
  c.nom = "ARPA" + p.numero;
  double relevement = p.relevement_relatif ? modulo_360_arrondi(p.relevement + cap_fond) : p.relevement;
  double route = p.route_relative ? modulo_360_arrondi(p.route + cap_fond) : p.route;
  double distance = p.distance, distance_cpa = p.distance_cpa, vitesse = p.vitesse;
  // Units "K" are divided by 1.852 (3.704 gives 2), and "S" are multiplied by 0.8688. Any other
  // unit, including none, is kept as given.
  if (p.unites == "K") {
    distance /= kNoeudsParKmh;
    distance_cpa /= kNoeudsParKmh;
    vitesse /= kNoeudsParKmh;
  } else if (p.unites == "S") {
    distance *= kNoeudsParMph;
    distance_cpa *= kNoeudsParMph;
    vitesse *= kNoeudsParMph;
  }
  c.vitesse = vitesse;
  c.route = route;
  c.temps_cpa = p.temps_cpa;
  // With zero speed the CPA point stays absent. Otherwise it is reckoned from the boat, along the
  // target's true course, over the CPA distance.
  if (vitesse != 0.0) c.cpa = shared::estime(navire, {distance_cpa, route});
  // At distance 0 the target is where the boat is.
  c.position = distance != 0.0 ? shared::estime(navire, {distance, relevement}) : navire;
  c.informations = p.nom;
  c.statut = p.statut;
  c.reference = p.reference;
  c.acquisition = p.acquisition;
  c.dth1 = maintenant;
  c.dth = maintenant;
  // Reads "hhmmss.cc" only when at least 9 characters are present, and ignores characters after
  // index 8; shorter times leave dth at the reception time. "123456.78" gives 12:34:56 and 780 ms,
  // on the calendar day of maintenant.
  if (p.heure.size() >= 9) {
    const int h = chiffres(p.heure, 0, 2), m = chiffres(p.heure, 2, 2), s = chiffres(p.heure, 4, 2);
    if (p.heure[6] != '.') throw ErreurTtm("heure TTM invalide");
    const int cs = chiffres(p.heure, 7, 2);
    if (h > 23 || m > 59 || s > 59) throw ErreurTtm("heure TTM invalide");
    const auto jour = maintenant.to_civil();
    c.dth = shared::DateTime::from_civil(jour.year, jour.month, jour.day, h, m, s, cs * 10);
  }
  return c;
}

CibleRadar CiblesRadar::phrase(std::string_view texte, const ContexteRadar& ctx) {
  CibleRadar c;
  try {
    c = calculer_cible(lire_ttm(texte), ctx.navire, ctx.cap_fond, ctx.maintenant);
  } catch (const ErreurTtm&) {
    // Only decode failures are counted here; table errors from below propagate uncounted.
    ++rejetees_;
    throw;
  }
  {
    auto t = ouvrir_arpa(ctx.dossier);
    if (t.locate("Nom", c.nom)) {
      t.edit();
    } else {
      t.append();
      t.set_string("Nom", c.nom);
    }
    t.set_float("Vitesse", c.vitesse);
    t.set_float("Course", c.route);
    t.set_float("TimetoCPA", c.temps_cpa);
    // Without a CPA point these two columns are not written, so an existing row keeps the values
    // it had.
    if (c.cpa) {
      t.set_float("latitudeCPA", c.cpa->latitude);
      t.set_float("longitudeCPA", c.cpa->longitude);
    }
    t.set_float("latitude", c.position.latitude);
    t.set_float("longitude", c.position.longitude);
    t.set_string("Informations", c.informations);
    t.set_string("Status", c.statut);
    t.set_string("Reference", c.reference);
    t.set_string("DTH", c.dth.to_table_text());
    t.set_string("DTH1", c.dth1.to_table_text());
    t.set_string("Type", c.acquisition);
    t.post();
  }
  ++decodees_;
  // The course may carry decimals from the sentence, so the mark's heading is rounded and wrapped
  // to a whole degree.
  if (ctx.calque)
    ctx.calque->placer(c.nom, c.position, static_cast<int>(modulo_360_arrondi(c.route)),
                       "DTH=" + c.dth.to_short_text());
  return c;
}

// The age is in days; the default is 2 minutes. For example, 0.002 days since DTH1 is more than
// 0.00139, so the row goes. A row whose DTH1 cannot be read is removed as well. Names are gathered
// first so the marks are removed only after the table's scope has closed it.
int CiblesRadar::purger(const ContexteRadar& ctx, double age) {
  std::vector<std::string> partis;
  {
    auto t = ouvrir_arpa(ctx.dossier);
    t.first();
    while (!t.eof()) {
      const auto dth1 = shared::DateTime::from_table_text(t.as_string("DTH1"));
      if (!dth1 || ctx.maintenant.days() - dth1->days() > age) {
        partis.push_back(t.as_string("Nom"));
        t.remove();
      } else {
        t.next();
      }
    }
  }
  if (ctx.calque)
    for (const auto& nom : partis) ctx.calque->retirer(nom);
  return static_cast<int>(partis.size());
}

// Opens the table on each call.
bool CiblesRadar::existe(const std::filesystem::path& dossier, std::string_view nom) {
  auto t = ouvrir_arpa(dossier);
  return t.locate("Nom", std::string(nom));
}

}  // namespace corvel::alvo::targets
