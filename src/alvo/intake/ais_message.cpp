#include "alvo/intake/ais_message.hpp"

#include <array>

#include "alvo/intake/ais_bits.hpp"

namespace corvel::alvo::intake {

namespace {

constexpr double kMinutesMillioniemes = 600000.0;

// Longitude and latitude as signed cells: values above half the range wrap.
double longitude_cellules(const CellulesAis& c, int de) {
  auto v = static_cast<std::int64_t>(c.non_signe(de, de + 27));
  if (v > (std::int64_t{1} << 27)) v -= std::int64_t{1} << 28;
  return static_cast<double>(v) / kMinutesMillioniemes;
}
double latitude_cellules(const CellulesAis& c, int de) {
  auto v = static_cast<std::int64_t>(c.non_signe(de, de + 26));
  if (v > (std::int64_t{1} << 26)) v -= std::int64_t{1} << 27;
  return static_cast<double>(v) / kMinutesMillioniemes;
}

// Types 1, 2 and 3.
PositionAis position_classe_a(const CellulesAis& c) {
  PositionAis p;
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
  p.sog = static_cast<double>(c.non_signe(47, 56)) / 10.0;
  p.precision = c.non_signe(57, 57) != 0;
  p.longitude = longitude_cellules(c, 58);
  p.latitude = latitude_cellules(c, 86);
  p.cog = static_cast<double>(c.non_signe(113, 124)) / 10.0;
  p.cap_vrai = static_cast<int>(c.non_signe(125, 133));
  return p;
}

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
  if (partie == 0) {
    s.nom = c.texte(41, 160);
    return s;
  }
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
    case 1: case 2: case 3: case 18: minimum = 28; break;
    case 5: minimum = 53; break;
    case 19: minimum = 52; break;
    case 24: minimum = 27; break;
    default: r.erreur = ErreurAis::TypeIgnore; return r;
  }
  if (n < minimum) {
    r.erreur = ErreurAis::TropCourt;
    return r;
  }
  m.mmsi = static_cast<std::uint32_t>(c.non_signe(9, 38));
  switch (m.type) {
    case 1: case 2: case 3: m.position = position_classe_a(c); break;
    case 5: m.statique = statique_type5(c); break;
    case 18: m.position = position_classe_b(c); break;
    case 19:
      m.position = position_classe_b(c);
      m.statique = statique_type19(c);
      break;
    case 24: {
      const int partie = static_cast<int>(c.non_signe(39, 40));
      if (partie > 1) {
        r.erreur = ErreurAis::TypeIgnore;
        return r;
      }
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

std::string cle_navire(std::uint32_t mmsi) { return "MMSI " + std::to_string(mmsi); }

std::string texte_statut(int statut) {
  static const std::array<const char*, 9> textes = {
      "under way using engine", "at anchor", "not under command", "restricted manoeuvrability",
      "constrained by her draught", "moored", "aground", "engaged in fishing", "under way sailing"};
  if (statut >= 0 && statut <= 8) return textes[static_cast<std::size_t>(statut)];
  if (statut >= 9 && statut <= 14) return "reserved";
  return "not defined";
}

std::string texte_type_navire(int type) {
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

std::string texte_erreur(ErreurAis e) {
  switch (e) {
    case ErreurAis::CaractereInvalide: return "caractère hors de l'alphabet AIS";
    case ErreurAis::TropCourt: return "message trop court";
    case ErreurAis::TypeIgnore: return "type de message non traité";
    default: return "";
  }
}

}  // namespace corvel::alvo::intake
