/*
 * Turns one joined AIS payload into a MessageAis and, going the other way, builds payloads of
 * types 1 to 3 and 5. decoder_charge loads the characters into CellulesAis and checks the type and
 * the length. It then hands the cells to one helper per type, which reads fields at fixed
 * inclusive bit ranges counted from 1 (the type is in 1 to 6, the MMSI in 9 to 38). The encoders
 * write the same fields in order through EcritureAis, and the field widths must add up to the
 * layout the decoder reads. The text helpers turn status and ship type codes into display strings.
 */
#include "alvo/targets/ais_message.hpp"

#include <array>
#include <cmath>
#include <stdexcept>

#include "alvo/targets/ais_bits.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::targets {

namespace {

// One degree is 60 minutes of 10000 units each.
constexpr double kMinutesMillioniemes = 600000.0;

// Longitude and latitude as signed cells: values above half the range wrap.
double longitude_cellules(const CellulesAis& c, int de) {
  auto v = static_cast<std::int64_t>(c.non_signe(de, de + 27));
  // Two's complement by hand: −1° arrives as 2^28 − 600000 and becomes −600000, that is −1.0. The
  // "not available" value 181° is 108600000, below 2^27, so it stays positive.
  if (v > (std::int64_t{1} << 27)) v -= std::int64_t{1} << 28;
  return static_cast<double>(v) / kMinutesMillioniemes;
}
double latitude_cellules(const CellulesAis& c, int de) {
  auto v = static_cast<std::int64_t>(c.non_signe(de, de + 26));
  // Latitude uses 27 bits, so 91° (54600000) also stays below 2^26.
  if (v > (std::int64_t{1} << 26)) v -= std::int64_t{1} << 27;
  return static_cast<double>(v) / kMinutesMillioniemes;
}

// Types 1, 2 and 3.
PositionAis position_classe_a(const CellulesAis& c) {
  PositionAis p;
  // Bits 43 to 50 hold the rate of turn, which is not read.
  p.statut = static_cast<int>(c.non_signe(39, 42));
  p.sog = static_cast<double>(c.non_signe(51, 60)) / 10.0;
  p.precision = c.non_signe(61, 61) != 0;
  p.longitude = longitude_cellules(c, 62);
  p.latitude = latitude_cellules(c, 90);
  p.cog = static_cast<double>(c.non_signe(117, 128)) / 10.0;
  p.cap_vrai = static_cast<int>(c.non_signe(129, 137));
  return p;
}

// Types 18 and 19: no status, the fields four cells earlier.
PositionAis position_classe_b(const CellulesAis& c) {
  PositionAis p;
  // Class B has no status, so `statut` stays −1 and nom_statut shows it as "not defined".
  p.sog = static_cast<double>(c.non_signe(47, 56)) / 10.0;
  p.precision = c.non_signe(57, 57) != 0;
  p.longitude = longitude_cellules(c, 58);
  p.latitude = latitude_cellules(c, 86);
  p.cog = static_cast<double>(c.non_signe(113, 124)) / 10.0;
  p.cap_vrai = static_cast<int>(c.non_signe(125, 133));
  return p;
}

// Type 4: a base station's fix and UTC time.
void base_type4(const CellulesAis& c, MessageAis& m) {
  PositionAis p;
  // A base station sends no speed or course, so they get the "not available" values; the heading
  // keeps its default of 511.
  p.sog = 102.3;
  p.cog = 360.0;
  p.precision = c.non_signe(79, 79) != 0;
  p.longitude = longitude_cellules(c, 80);
  p.latitude = latitude_cellules(c, 108);
  m.position = p;
  ComplementAis x;
  HorodatageAis h;
  h.annee = static_cast<int>(c.non_signe(39, 52));
  h.mois = static_cast<int>(c.non_signe(53, 56));
  h.jour = static_cast<int>(c.non_signe(57, 61));
  h.heure = static_cast<int>(c.non_signe(62, 66));
  h.minute = static_cast<int>(c.non_signe(67, 72));
  h.seconde = static_cast<int>(c.non_signe(73, 78));
  x.utc = h;
  x.epfd = static_cast<int>(c.non_signe(135, 138));
  m.complement = x;
}

// Type 9: a search and rescue aircraft; its speed is in whole knots.
void aeronef_type9(const CellulesAis& c, MessageAis& m) {
  PositionAis p;
  const auto vitesse = c.non_signe(51, 60);
  // 1023 keeps its "not available" meaning; any other value is in whole knots, so 1022 stays 1022.
  p.sog = vitesse == 1023 ? 102.3 : static_cast<double>(vitesse);
  p.precision = c.non_signe(61, 61) != 0;
  p.longitude = longitude_cellules(c, 62);
  p.latitude = latitude_cellules(c, 90);
  p.cog = static_cast<double>(c.non_signe(117, 128)) / 10.0;
  m.position = p;
  ComplementAis x;
  x.altitude = static_cast<int>(c.non_signe(39, 50));
  x.seconde = static_cast<int>(c.non_signe(129, 134));
  m.complement = x;
}

// Type 21: an aid to navigation, its name (with its extension past cell
// 272) and dimensions as static data.
void aide_type21(const CellulesAis& c, MessageAis& m) {
  PositionAis p;
  p.sog = 102.3;
  p.cog = 360.0;
  p.precision = c.non_signe(164, 164) != 0;
  p.longitude = longitude_cellules(c, 165);
  p.latitude = latitude_cellules(c, 193);
  m.position = p;
  StatiqueAis s;
  std::string nom = c.texte(44, 163);
  // With bits_charges() at 300, (300 − 272) / 6 = 4 extra characters are read from cells 273 to
  // 296. A partial character is dropped by the integer division, and a result of zero or less adds
  // nothing.
  const int extension = (c.bits_charges() - 272) / 6;
  if (extension > 0) nom += c.texte(273, 272 + 6 * extension);
  s.nom = std::move(nom);
  s.proue = static_cast<int>(c.non_signe(220, 228));
  s.poupe = static_cast<int>(c.non_signe(229, 237));
  s.babord = static_cast<int>(c.non_signe(238, 243));
  s.tribord = static_cast<int>(c.non_signe(244, 249));
  m.statique = std::move(s);
  ComplementAis x;
  x.type_aide = static_cast<int>(c.non_signe(39, 43));
  x.epfd = static_cast<int>(c.non_signe(250, 253));
  x.seconde = static_cast<int>(c.non_signe(254, 259));
  x.hors_position = c.non_signe(260, 260) != 0;
  x.virtuelle = c.non_signe(270, 270) != 0;
  m.complement = x;
}

// Type 27: a long-range broadcast, position to a tenth of a minute, speed in
// knots, course in degrees.
void longue_portee_type27(const CellulesAis& c, MessageAis& m) {
  PositionAis p;
  p.precision = c.non_signe(39, 39) != 0;
  p.statut = static_cast<int>(c.non_signe(41, 44));
  // Signed 18 and 17 bit fields in tenths of a minute: 600 per degree.
  p.longitude = static_cast<double>(c.signe(45, 62)) / 600.0;
  p.latitude = static_cast<double>(c.signe(63, 79)) / 600.0;
  const auto vitesse = c.non_signe(80, 85);
  p.sog = vitesse == 63 ? 102.3 : static_cast<double>(vitesse);
  const auto route = c.non_signe(86, 94);
  p.cog = route == 511 ? 360.0 : static_cast<double>(route);
  m.position = p;
  ComplementAis x;
  x.gnss = c.non_signe(95, 95) != 0;
  m.complement = x;
}

// Cells 39 and 40 and the EPFD field in 271 to 274 are skipped.
StatiqueAis statique_type5(const CellulesAis& c) {
  StatiqueAis s;
  s.imo = static_cast<std::uint32_t>(c.non_signe(41, 70));
  s.indicatif = c.texte(71, 112);
  s.nom = c.texte(113, 232);
  s.type_navire = static_cast<int>(c.non_signe(233, 240));
  s.proue = static_cast<int>(c.non_signe(241, 249));
  s.poupe = static_cast<int>(c.non_signe(250, 258));
  s.babord = static_cast<int>(c.non_signe(259, 264));
  s.tribord = static_cast<int>(c.non_signe(265, 270));
  EtaAis e;
  e.mois = static_cast<int>(c.non_signe(275, 278));
  e.jour = static_cast<int>(c.non_signe(279, 283));
  e.heure = static_cast<int>(c.non_signe(284, 288));
  e.minute = static_cast<int>(c.non_signe(289, 294));
  s.eta = e;
  s.tirant_eau = static_cast<double>(c.non_signe(295, 302)) / 10.0;
  s.destination = c.texte(303, 422);
  return s;
}

StatiqueAis statique_type19(const CellulesAis& c) {
  StatiqueAis s;
  s.nom = c.texte(144, 263);
  s.type_navire = static_cast<int>(c.non_signe(264, 271));
  s.proue = static_cast<int>(c.non_signe(272, 280));
  s.poupe = static_cast<int>(c.non_signe(281, 289));
  s.babord = static_cast<int>(c.non_signe(290, 295));
  s.tribord = static_cast<int>(c.non_signe(296, 301));
  return s;
}

StatiqueAis statique_type24(const CellulesAis& c, std::uint32_t mmsi, int partie) {
  StatiqueAis s;
  // Part A carries only the name.
  if (partie == 0) {
    s.nom = c.texte(41, 160);
    return s;
  }
  // Part B skips the 49 to 90 range. For an MMSI such as 981234567, 981234567 / 10000000 = 98, so
  // the dimensions stay empty.
  s.type_navire = static_cast<int>(c.non_signe(41, 48));
  s.indicatif = c.texte(91, 132);
  // An auxiliary craft (MMSI 98xxxxxxx) sends its mother ship's MMSI in
  // place of its dimensions.
  if (mmsi / 10000000U != 98U) {
    s.proue = static_cast<int>(c.non_signe(133, 141));
    s.poupe = static_cast<int>(c.non_signe(142, 150));
    s.babord = static_cast<int>(c.non_signe(151, 156));
    s.tribord = static_cast<int>(c.non_signe(157, 162));
  }
  return s;
}

}  // namespace

DecodageAis decoder_charge(std::string_view charge) {
  DecodageAis r;
  CellulesAis c;
  // The alphabet check runs before the empty check, so an empty payload is reported as TropCourt.
  if (!c.charger(charge)) {
    r.erreur = ErreurAis::CaractereInvalide;
    return r;
  }
  if (charge.empty()) {
    r.erreur = ErreurAis::TropCourt;
    return r;
  }
  MessageAis m;
  m.type = static_cast<int>(c.non_signe(1, 6));
  const auto n = charge.size();
  std::size_t minimum = 0;
  switch (m.type) {
    // The minimums are in characters of six bits: 28 characters give 168 bits.
    case 1: case 2: case 3: case 4: case 9: case 18: minimum = 28; break;
    case 5: minimum = 53; break;
    case 21: minimum = 46; break;
    case 27: minimum = 16; break;
    case 19: minimum = 52; break;
    case 24: minimum = 27; break;
    default: r.erreur = ErreurAis::TypeIgnore; return r;
  }
  if (n < minimum) {
    r.erreur = ErreurAis::TropCourt;
    return r;
  }
  // Other lengths, even ones above 16, are refused so that no partial second slot is taken as a
  // type 27.
  if (m.type == 27 && n != 16 && n != 28) {
    r.erreur = ErreurAis::LongueurInvalide;
    return r;
  }
  // The MMSI is read before dispatch because the type 24 decoder needs it to spot an auxiliary
  // craft.
  m.mmsi = static_cast<std::uint32_t>(c.non_signe(9, 38));
  // There is no default here: the first switch already returned for every other type.
  switch (m.type) {
    case 1: case 2: case 3: m.position = position_classe_a(c); break;
    case 4: base_type4(c, m); break;
    case 5: m.statique = statique_type5(c); break;
    case 9: aeronef_type9(c, m); break;
    case 21: aide_type21(c, m); break;
    case 27: longue_portee_type27(c, m); break;
    case 18: m.position = position_classe_b(c); break;
    case 19:
      m.position = position_classe_b(c);
      m.statique = statique_type19(c);
      break;
    case 24: {
      const int partie = static_cast<int>(c.non_signe(39, 40));
      // Part numbers 2 and 3 fit in the two bits but are not parts A or B.
      if (partie > 1) {
        r.erreur = ErreurAis::TypeIgnore;
        return r;
      }
      // Part B needs 168 bits, one character more than the 27 allowed for part A above.
      if (partie == 1 && n < 28) {
        r.erreur = ErreurAis::TropCourt;
        return r;
      }
      m.statique = statique_type24(c, m.mmsi, partie);
      break;
    }
  }
  r.message = m;
  return r;
}

// 123456789 gives "MMSI 123456789".
std::string cle_navire(std::uint32_t mmsi) { return "MMSI " + std::to_string(mmsi); }

const char* nom_statut(int statut) {
  static constexpr std::array<const char*, 9> textes = {
      "under way using engine", "at anchor", "not under command", "restricted manoeuvrability",
      "constrained by her draught", "moored", "aground", "engaged in fishing", "under way sailing"};
  if (statut >= 0 && statut <= 8) return textes[static_cast<std::size_t>(statut)];
  // 15 and any other value, −1 included, fall through to "not defined".
  if (statut >= 9 && statut <= 14) return "reserved";
  return "not defined";
}

const char* nom_type_navire(int type) {
  // 100 to 255 are folded into 0, which lands on the default text. Negative values also divide to
  // 0.
  if (type >= 100) type = 0;
  switch (type / 10) {
    case 2: return "WIG";
    case 3: case 5: return "Special craft";
    case 4: return "HSC";
    case 6: return "Passengers ships";
    case 7: return "Cargo ships";
    case 8: return "Tankers";
    case 9: return "Other types of ship";
    default: return "type not available";
  }
}

namespace {

std::int64_t arrondi(double x) { return static_cast<std::int64_t>(shared::round_half_even_int(x)); }

// Degrees to 1/10000 minute, refused beyond the field's "not available".
std::int64_t angle_brut(double degres, double limite, const char* quoi) {
  // The limits are 181 and 91 so that the "not available" values can be sent; NaN and infinities
  // throw.
  if (!std::isfinite(degres) || std::fabs(degres) > limite)
    throw std::invalid_argument(std::string(quoi) + " AIS hors limites : " + std::to_string(degres));
  // 45.5° gives 45.5 × 600000 = 27300000.
  return arrondi(degres * kMinutesMillioniemes);
}

std::uint64_t entier_champ(double x, double max, const char* quoi) {
  // The check is on the rounded value: a speed of 12.34 knots becomes 123.4, which rounds to 123.
  if (!std::isfinite(x) || x < 0.0 || arrondi(x) > static_cast<std::int64_t>(max))
    throw std::invalid_argument(std::string(quoi) + " AIS hors limites : " + std::to_string(x));
  return static_cast<std::uint64_t>(arrondi(x));
}

ChargeAis armure(const EcritureAis& e) { return {e.armure(), e.remplissage()}; }

}  // namespace

ChargeAis encoder_position(int type, std::uint32_t mmsi, const PositionAis& p, int seconde) {
  if (type < 1 || type > 3) throw std::invalid_argument("type de compte rendu de position AIS " + std::to_string(type));
  EcritureAis e;
  e.non_signe(static_cast<unsigned>(type), 6).non_signe(0, 2).non_signe(mmsi, 30);
  // −1 (Class B or unset) is sent as 15.
  e.non_signe(p.statut < 0 ? 15U : static_cast<unsigned>(p.statut), 4);
  e.signe(-128, 8);  // rate of turn: not available
  // Speeds of 102.3 or more are sent as 1023 before entier_champ is reached; anything else must
  // round to 1022 or less.
  e.non_signe(p.sog >= 102.3 ? 1023U : entier_champ(p.sog * 10.0, 1022, "vitesse"), 10);
  e.non_signe(p.precision ? 1U : 0U, 1);
  e.signe(angle_brut(p.longitude, 181.0, "longitude"), 28);
  e.signe(angle_brut(p.latitude, 91.0, "latitude"), 27);
  // 360 or more becomes 3600, "not available"; other values must round to at most 3599.
  e.non_signe(p.cog >= 360.0 ? 3600U : entier_champ(p.cog * 10.0, 3599, "route"), 12);
  e.non_signe(p.cap_vrai < 0 ? 511U : static_cast<unsigned>(p.cap_vrai), 9);
  e.non_signe(static_cast<unsigned>(seconde < 0 ? 60 : seconde), 6);
  // The widths add up to 168 bits, matching the 28-character minimum that decoder_charge expects
  // for these types.
  e.non_signe(0, 2).non_signe(0, 3).non_signe(0, 1).non_signe(0, 19);  // manoeuvre, spare, RAIM, radio
  return armure(e);
}

ChargeAis encoder_statique(std::uint32_t mmsi, const StatiqueAis& s) {
  EcritureAis e;
  // The two bits after the MMSI are sent as 0, so that the IMO number lands at cells 41 to 70,
  // where statique_type5 reads it.
  e.non_signe(5, 6).non_signe(0, 2).non_signe(mmsi, 30).non_signe(0, 2);
  e.non_signe(s.imo.value_or(0), 30);
  e.texte(s.indicatif.value_or(""), 7);
  e.texte(s.nom.value_or(""), 20);
  e.non_signe(static_cast<unsigned>(s.type_navire.value_or(0)), 8);
  e.non_signe(static_cast<unsigned>(s.proue.value_or(0)), 9).non_signe(static_cast<unsigned>(s.poupe.value_or(0)), 9);
  e.non_signe(static_cast<unsigned>(s.babord.value_or(0)), 6).non_signe(static_cast<unsigned>(s.tribord.value_or(0)), 6);
  e.non_signe(1, 4);  // fixed by GPS
  // Without an ETA, the defaults of month 0, day 0, hour 24 and minute 60 are sent.
  const EtaAis eta = s.eta.value_or(EtaAis{});
  e.non_signe(static_cast<unsigned>(eta.mois), 4).non_signe(static_cast<unsigned>(eta.jour), 5);
  e.non_signe(static_cast<unsigned>(eta.heure), 5).non_signe(static_cast<unsigned>(eta.minute), 6);
  // The draught is sent in tenths of a metre, so at most 25.5 m fits in 255.
  e.non_signe(entier_champ(s.tirant_eau.value_or(0.0) * 10.0, 255, "tirant d'eau"), 8);
  e.texte(s.destination.value_or(""), 20);
  e.non_signe(0, 1).non_signe(0, 1);  // data terminal ready, spare
  return armure(e);
}

std::string texte_erreur(ErreurAis e) {
  switch (e) {
    case ErreurAis::CaractereInvalide: return "caractère hors de l'alphabet AIS";
    case ErreurAis::TropCourt: return "message trop court";
    case ErreurAis::LongueurInvalide: return "longueur de message invalide";
    case ErreurAis::TypeIgnore: return "type de message non traité";
    // ErreurAis::Aucune also lands here and gives an empty string.
    default: return "";
  }
}

}  // namespace corvel::alvo::targets
