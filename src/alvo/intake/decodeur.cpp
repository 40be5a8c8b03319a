#include "alvo/intake/decodeur.hpp"

#include <algorithm>
#include <cmath>

#include "alvo/intake/phrase.hpp"
#include "shared/decimal_text.hpp"
#include "shared/contrats/nombre.hpp"

namespace corvel::alvo::intake {

namespace {

constexpr std::size_t kLongueurChampMax = 10;

// A sentence of the buffer as one rule sees it.
struct Vue {
  std::string_view texte;  // from its "$" or "!" to its end
  std::size_t debut = 0;   // offset of the sentence in the buffer

  // Start of field n (1 = first after the identifier), or npos.
  std::size_t debut_champ(int n) const {
    std::size_t p = 0;
    for (int k = 0; k < n; ++k) {
      p = texte.find(',', p);
      if (p == std::string_view::npos) return p;
      ++p;
    }
    return p;
  }
  // Text of field n up to the next comma or CR (the end of the sentence when
  // there is neither).
  std::string_view champ(int n) const {
    const auto d = debut_champ(n);
    if (d == std::string_view::npos) return {};
    const auto f = texte.find_first_of(",\r", d);
    return texte.substr(d, (f == std::string_view::npos ? texte.size() : f) - d);
  }
  // Field n without a checksum that may follow it ("W*6A" gives "W").
  std::string_view champ_sans_controle(int n) const {
    auto c = champ(n);
    return c.substr(0, c.find('*'));
  }
  std::size_t virgules() const { return static_cast<std::size_t>(std::count(texte.begin(), texte.end(), ',')); }
};

// Offset of the identifier in the sentence's address field (between its
// start character and its first comma), or npos: three letters met inside
// the data of another sentence (an AIS payload) are not that sentence.
std::size_t dans_adresse(std::string_view phrase, std::string_view identifiant) {
  if (identifiant.size() != 3) return std::string_view::npos;
  const auto virgule = phrase.find(',');
  const auto adresse = phrase.substr(0, virgule == std::string_view::npos ? phrase.size() : virgule);
  const auto p = adresse.find(identifiant, 1);
  return p;
}

bool condition_remplie(const Vue& v, const Regle& regle) {
  if (!regle.champ_condition) return true;
  if (v.virgules() < static_cast<std::size_t>(*regle.champ_condition)) return false;
  return v.champ_sans_controle(*regle.champ_condition) == regle.valeur_condition;
}

double dans_0_360(double a) {
  while (a < 0.0) a += 360.0;
  while (a > 360.0) a -= 360.0;
  return a;
}

// ddmm.mmm (latitude, 2 degree digits) or dddmm.mmm (longitude, 3).
std::optional<double> degres_minutes(std::string_view champ, std::size_t chiffres_degres) {
  if (champ.size() <= chiffres_degres) return std::nullopt;
  const auto deg = champ.substr(0, chiffres_degres);
  if (!std::all_of(deg.begin(), deg.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const auto minutes = contrats::lire_nombre(champ.substr(chiffres_degres), shared::kPoint);
  if (!minutes || *minutes < 0.0 || *minutes >= 60.0) return std::nullopt;
  return std::stod(std::string(deg)) + *minutes / 60.0;
}

class Application {
 public:
  Application(const Vue& v, const Regle& regle, t_result_analyse& r) : v_(v), regle_(regle), r_(r) {}

  void appliquer() {
    const int code = regle_.code;
    const auto champ = v_.champ(regle_.position).substr(0, kLongueurChampMax);
    if (code >= 20 && code <= 22) return texte(code, champ);
    const auto valeur = valeur_champ(champ);
    if (!valeur) return;
    const double x = *valeur;
    switch (code) {
      case 1: case 16: return latitude(code, champ);
      case 2: case 17: return longitude(code, champ);
      case 3: case 18: stocker(code, x); r_.route = x; return;
      case 4: stocker(3, x); return;
      case 5: case 19: stocker(code, x); r_.vitesse = x; return;
      case 6: case 7: stocker(6, x); r_.cap = x; return;
      case 10: return vent_lateral(x);
      case 11: stocker(11, x); r_.vent_apparent_vitesse = x; return;
      case 12: return vent_360(x);
      case 15: return declinaison(champ, x);
      default:
        if (code == 8 || code == 9 || code == 13 || code == 14 || (code >= 23 && code <= kDernierCodeSlot))
          stocker(code, x);
        return;
    }
  }

 private:
  void stocker(int code, double x) {
    r_.valeurs[code] = x;
    r_.recus[code] = true;
  }
  std::string_view suivant() const { return v_.champ_sans_controle(regle_.position + 1); }
  double reference() const { return r_.cap != -1.0 ? r_.cap : r_.route; }

  void latitude(int code, std::string_view champ) {
    auto lat = degres_minutes(champ, 2);
    const auto h = suivant();
    if (!lat || (h != "N" && h != "S")) return;
    if (h == "S") *lat = -*lat;
    if (!(*lat > -90.0 && *lat < 90.0)) return;
    stocker(code, *lat);
    r_.latitude = *lat;
  }
  void longitude(int code, std::string_view champ) {
    auto lon = degres_minutes(champ, 3);
    const auto h = suivant();
    if (!lon || (h != "E" && h != "W")) return;
    if (h == "W") *lon = -*lon;
    if (!(*lon >= -180.0 && *lon <= 180.0)) return;
    stocker(code, *lon);
    r_.longitude = *lon;
  }
  void vent_lateral(double angle) {
    const auto cote = suivant();
    if ((cote != "R" && cote != "L") || angle < 0.0 || angle > 180.0) return;
    double a = cote == "R" ? angle : 360.0 - angle;
    double d = dans_0_360(cote == "R" ? reference() + angle : reference() - angle);
    if (a == 360.0) a = 0.0;
    if (d == 360.0) d = 0.0;
    stocker(10, a);
    r_.vent_apparent_direction = d;
  }
  void vent_360(double angle) {
    if (angle < 0.0 || angle > 360.0) return;
    double d = reference() + angle;
    if (d > 360.0) d -= 360.0;
    stocker(12, angle);
    r_.vent_apparent_direction = d;
  }
  void declinaison(std::string_view champ, double x) {
    const auto h = suivant();
    if (h != "E" && h != "W") return;
    stocker(15, h == "W" ? -x : x);
    r_.declinaison = std::string(champ) + " " + std::string(h);
    if (r_.declinaison.size() > 13) r_.declinaison.resize(13);
  }
  void texte(int code, std::string_view champ) {
    if (code == 22) {
      if (champ.empty()) return;
      for (std::size_t i = 0; i < champ.size() && i < r_.indicateurs.size(); ++i) r_.indicateurs[i] = champ[i] != '0';
      r_.recus[22] = true;
      return;
    }
    if (champ.size() < 6) return;
    r_.heure_date.replace(code == 20 ? 0 : 7, 6, champ.substr(0, 6));
    r_.recus[code] = true;
  }

  const Vue& v_;
  const Regle& regle_;
  t_result_analyse& r_;
};

}  // namespace

std::optional<double> valeur_champ(std::string_view champ) {
  champ = champ.substr(0, kLongueurChampMax);
  // Leading blanks are allowed, trailing ones are not part of a number.
  if (!champ.empty() && (champ.back() == ' ' || champ.back() == '\t')) return std::nullopt;
  const auto v = contrats::lire_nombre(champ, shared::kPoint);
  if (!v || !std::isfinite(*v)) return std::nullopt;
  return v;
}

void decoder(TamponNmea& tampon, const std::vector<Regle>& regles, t_result_analyse& r, const CiblesTampon& cibles) {
  std::string& texte = tampon.texte;
  const auto phrases = etendues(texte);
  int rejets = tampon.lignes_ignorees;
  for (const auto& e : phrases) rejets += e.valide ? 0 : 1;
  r.rejets_cycle = rejets;
  r.rejets_total += rejets;

  for (const auto& regle : regles) {
    if (regle.code <= 0 || regle.code > kCodeAis) continue;
    const bool cible = regle.code == kCodeRadar || regle.code == kCodeAis;
    if (cible && !cibles.calque_visible) continue;
    for (const auto& e : phrases) {
      if (!e.valide) continue;
      const Vue v{std::string_view(texte).substr(e.debut, e.fin - e.debut), e.debut};
      const auto ident = dans_adresse(v.texte, regle.identifiant);
      if (ident == std::string_view::npos || !condition_remplie(v, regle)) continue;
      // The field must be followed by a comma: a sentence's last field is
      // only when the sentence ends the buffer.
      if (v.virgules() < static_cast<std::size_t>(regle.position) + 1) {
        if (cible) continue;  // a malformed target sentence: try the next one
        break;
      }
      if (regle.code == kCodeRadar) {
        const auto etoile = v.texte.find('*');
        auto phrase = std::string(v.texte.substr(0, etoile));
        texte[e.debut + ident + 2] = '.';  // the identifier's last letter
        if (cibles.radar) cibles.radar(phrase);
        continue;
      }
      if (regle.code == kCodeAis) {
        auto phrase = std::string(v.texte);
        texte[e.debut + ident] = '.';  // the identifier's first letter
        if (cibles.ais) cibles.ais(phrase, regle.position);
        continue;
      }
      Application(v, regle, r).appliquer();
      break;  // only the newest sentence of its kind
    }
  }
}

}  // namespace corvel::alvo::intake
