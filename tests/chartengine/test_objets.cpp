// Queries at a point and the object texts, against ogrinfo on US4MD81M.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

#include "moteur_commun.hpp"

namespace ce = corvel::chartengine;
using corvel::test::moteur_sur;

namespace {

constexpr double kBoueeLat = 38.9418108, kBoueeLon = -76.4261103;

using Attributs = std::map<std::string, std::string>;

// LNAM -> attribute texts of every feature ogrinfo lists around a point.
std::map<std::string, Attributs> objets_ogrinfo(double lat, double lon, double marge) {
  const auto sortie = corvel::test::ogrinfo(
      {"-al", QString::fromStdString((corvel::test::dossier_s57() / "US4MD81M" / "US4MD81M.000").string()), "-spat",
       QString::number(lon - marge, 'f', 7), QString::number(lat - marge, 'f', 7),
       QString::number(lon + marge, 'f', 7), QString::number(lat + marge, 'f', 7)});
  static const QRegularExpression champ(R"(^  (\w+) \((\w+)\) = (.*)$)");
  std::map<std::string, Attributs> objets;
  Attributs courant;
  auto finir = [&] {
    if (courant.count("LNAM")) objets[courant["LNAM"]] = courant;
    courant.clear();
  };
  for (const auto& ligne : QString::fromStdString(sortie).split('\n')) {
    if (ligne.startsWith("OGRFeature(")) finir();
    const auto m = champ.match(ligne);
    if (m.hasMatch()) courant[m.captured(1).toStdString()] = m.captured(3).toStdString();
  }
  finir();
  return objets;
}

// The engine's value in ogrinfo's text form.
std::string comme_ogrinfo(const ce::ValeurAttribut& v) {
  switch (v.genre) {
    case ce::ValeurAttribut::Genre::entier: return std::to_string(v.entier);
    case ce::ValeurAttribut::Genre::reel: return QString::number(v.reel, 'g', 15).toStdString();
    case ce::ValeurAttribut::Genre::texte: return v.texte;
    case ce::ValeurAttribut::Genre::liste: {
      std::string t = "(" + std::to_string(v.elements.size()) + ":";
      for (std::size_t i = 0; i < v.elements.size(); ++i) t += (i ? "," : "") + v.elements[i];
      return t + ")";
    }
  }
  return {};
}

std::string ligne(const ce::AttributDeveloppe& a) { return a.description + ": " + ce::formater_valeur(a, 1000); }

}  // namespace

class RequeteAuPoint : public testing::Test {
 protected:
  void SetUp() override {
    moteur = moteur_sur(kBoueeLat, kBoueeLon, 7);
    ASSERT_NE(moteur, nullptr);
    ecran = moteur->mercator_vers_ecran(ce::degres_vers_mercator(kBoueeLat, kBoueeLon));
  }
  std::unique_ptr<ce::Moteur> moteur;
  QPointF ecran;
};

TEST_F(RequeteAuPoint, ObjetsEtValeursEgauxAOgrinfo) {
  const auto trouves = moteur->chercher_pres(ce::kMasqueTout, ecran, 30);
  ASSERT_GE(trouves.size(), 3u);
  EXPECT_EQ(moteur->objet(trouves[0])->classe, "BOYLAT");
  EXPECT_EQ(moteur->objet(trouves[1])->classe, "LIGHTS");
  // Every object found lies in ogrinfo's answer around the point, with the same values.
  const double marge = 8 * moteur->vue().metres_par_pixel() / 111000.0 * 2;
  const auto pair = objets_ogrinfo(kBoueeLat, kBoueeLon, marge);
  bool depare = false;
  for (const auto& t : trouves) {
    const auto* o = moteur->objet(t);
    ASSERT_NE(o, nullptr);
    const auto it = pair.find(o->lnam);
    ASSERT_NE(it, pair.end()) << o->classe << " " << o->lnam;
    for (const auto& v : o->attributs) EXPECT_EQ(comme_ogrinfo(v), it->second.at(v.acronyme)) << o->lnam << " " << v.acronyme;
    if (o->classe == "DEPARE" && o->reel("DRVAL1", 0) == 5.4 && o->reel("DRVAL2", 0) == 9.1) depare = true;
  }
  EXPECT_TRUE(depare);
}

TEST_F(RequeteAuPoint, OrdrePointsLignesSurfacesEtPlafond) {
  const auto trouves = moteur->chercher_pres(ce::kMasqueTout, ecran, 30);
  ASSERT_LE(trouves.size(), 30u);
  const auto m = moteur->ecran_vers_mercator(ecran);
  int dernier_rang = 0;
  double derniere_aire = 0;
  std::size_t surfaces = 0;
  for (const auto& t : trouves) {
    const auto* o = moteur->objet(t);
    const int rang = static_cast<int>(o->primitive);
    EXPECT_GE(rang, dernier_rang) << o->classe;
    dernier_rang = rang;
    if (o->primitive != ce::Primitive::surface) continue;
    ++surfaces;
    EXPECT_TRUE(o->contient(QPointF(m.est, m.nord))) << o->classe;
    double aire = 0;
    for (const auto& anneau : o->lignes) {
      double a = 0;
      for (qsizetype i = 0, j = anneau.size() - 1; i < anneau.size(); j = i++)
        a += anneau[j].x() * anneau[i].y() - anneau[i].x() * anneau[j].y();
      aire += std::abs(a) / 2;
    }
    EXPECT_GE(aire, derniere_aire) << o->classe << ": smallest area first";
    derniere_aire = aire;
  }
  EXPECT_GE(surfaces, 2u);
  EXPECT_EQ(moteur->chercher_pres(ce::kMasqueTout, ecran, 2).size(), 2u);
  // Kinds: areas only, points only.
  for (const auto& t : moteur->chercher_pres(ce::kMasqueSurfaces, ecran, 30))
    EXPECT_EQ(moteur->objet(t)->primitive, ce::Primitive::surface);
  for (const auto& t : moteur->chercher_pres(ce::kMasquePoints, ecran, 30))
    EXPECT_EQ(moteur->objet(t)->primitive, ce::Primitive::point);
  EXPECT_TRUE(moteur->chercher_pres(0, ecran, 30).empty());
}

TEST_F(RequeteAuPoint, TextesDesObjets) {
  const auto trouves = moteur->chercher_pres(ce::kMasqueTout, ecran, 30);
  const auto bouee = moteur->developper_objet(trouves[0]);
  EXPECT_EQ(bouee.nom, "Buoy, lateral");
  std::vector<std::string> lignes;
  for (const auto& a : bouee.attributs) lignes.push_back(ligne(a));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Colour: [red]\n"), lignes.end());
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "Object name: Annapolis Harbor Lighted Buoy 2\n"), lignes.end());
  ASSERT_TRUE(bouee.complexe());
  ASSERT_EQ(bouee.parties.size(), 1u);
  const auto feu = moteur->developper_objet(bouee.parties[0]);
  EXPECT_EQ(feu.nom, "Light");
  lignes.clear();
  for (const auto& a : feu.attributs) lignes.push_back(ligne(a));
  for (const char* attendu : {"Colour: [red]\n", "Light characteristic: flashing\n", "Signal period: 2.500000 s\n"})
    EXPECT_NE(std::find(lignes.begin(), lignes.end(), attendu), lignes.end()) << attendu;

  for (const auto& t : moteur->chercher_pres(ce::kMasqueSurfaces, ecran, 30)) {
    if (t.code_classe != ce::kClasseZoneProfondeur) continue;
    ce::AttributDeveloppe d1, d2;
    ASSERT_TRUE(moteur->attribut_choisi(t, ce::kAttributProfondeur1, d1));
    ASSERT_TRUE(moteur->attribut_choisi(t, ce::kAttributProfondeur2, d2));
    EXPECT_EQ(ligne(d1), "Depth range value 1: 5.400000 m\n");
    EXPECT_EQ(ligne(d2), "Depth range value 2: 9.100000 m\n");
    return;
  }
  ADD_FAILURE() << "no depth area at the buoy";
}

TEST(FormaterValeur, ChaqueGenre) {
  struct Cas {
    ce::AttributDeveloppe a;
    std::size_t capacite;
    const char* attendu;
  };
  auto fait = [](ce::GenreTexte g, long long e, double r, std::string t, long long n, std::string u) {
    ce::AttributDeveloppe a;
    a.genre = g;
    a.entier = e;
    a.reel = r;
    a.texte = std::move(t);
    a.elements = n;
    a.unite = std::move(u);
    return a;
  };
  const Cas cas[] = {
      {fait(ce::GenreTexte::entier, -42, 0, "", 0, ""), 1000, "-42\n"},
      {fait(ce::GenreTexte::reel, 0, 5.4, "", 0, "m"), 1000, "5.400000 m\n"},
      {fait(ce::GenreTexte::texte, 0, 0, "Annapolis", 0, ""), 1000, "Annapolis\n"},
      {fait(ce::GenreTexte::liste, 0, 0, "red,white", 2, ""), 1000, "[red,white]\n"},
      {fait(ce::GenreTexte::liste, 0, 0, "", 3, ""), 1000, "[3]\n"},
      {fait(ce::GenreTexte::texte, 0, 0, "Annapolis", 0, ""), 5, "Anna\n"},
  };
  for (const auto& c : cas) EXPECT_EQ(ce::formater_valeur(c.a, c.capacite), c.attendu);
}

TEST(Restrictions, ZoneReglementeeAuLaboratoireEtPasALEpave) {
  struct Cas {
    double lat, lon;
    bool attendu;
  };
  for (const Cas c : {Cas{38.6570943, -76.5083559, true}, Cas{38.8209314, -76.4231774, false}}) {
    auto m = moteur_sur(c.lat, c.lon, 7);
    ASSERT_NE(m, nullptr);
    const auto ecran = m->mercator_vers_ecran(ce::degres_vers_mercator(c.lat, c.lon));
    bool trouve = false;
    for (const auto& t : m->chercher_pres(ce::kMasqueTout, ecran, 100)) trouve |= ce::Moteur::zone_reglementee(t.code_classe);
    EXPECT_EQ(trouve, c.attendu) << c.lat;
  }
}

TEST(Epave, TrouveeApresMiseAJour) {
  auto m = moteur_sur(38.8209314, -76.4231774, 9);
  ASSERT_NE(m, nullptr);
  const auto ecran = m->mercator_vers_ecran(ce::degres_vers_mercator(38.8209314, -76.4231774));
  const auto trouves = m->chercher_pres(ce::kMasquePoints, ecran, 30);
  const bool epave = std::any_of(trouves.begin(), trouves.end(), [&](const auto& t) { return m->objet(t)->lnam == "0226063505C31D46"; });
  EXPECT_TRUE(epave);
}

TEST(Sonde, SupprimeeParMiseAJour) {
  auto m = moteur_sur(38.7214935, -76.3515185, 11);
  ASSERT_NE(m, nullptr);
  const auto ecran = m->mercator_vers_ecran(ce::degres_vers_mercator(38.7214935, -76.3515185));
  for (const auto& t : m->chercher_pres(ce::kMasquePoints, ecran, 30)) EXPECT_NE(m->objet(t)->lnam, "0226EB9D2DD5A9F5");
}
