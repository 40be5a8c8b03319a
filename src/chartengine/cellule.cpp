#include "chartengine/cellule.hpp"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "chartengine/couches.hpp"
#include "chartengine/mercator.hpp"

namespace corvel::chartengine {

namespace {

// GDAL reports damaged records as warnings and goes on; they are collected
// for the cell's anomalies instead of going to standard error.
class CaptureErreurs {
 public:
  CaptureErreurs() { CPLPushErrorHandlerEx(&CaptureErreurs::recevoir, this); }
  ~CaptureErreurs() { CPLPopErrorHandler(); }
  CaptureErreurs(const CaptureErreurs&) = delete;
  CaptureErreurs& operator=(const CaptureErreurs&) = delete;
  std::vector<std::string> messages;

 private:
  static void CPL_STDCALL recevoir(CPLErr classe, CPLErrorNum, const char* texte) {
    auto* moi = static_cast<CaptureErreurs*>(CPLGetErrorHandlerUserData());
    if (moi && classe >= CE_Warning && texte && moi->messages.size() < 20)
      moi->messages.emplace_back(texte);
  }
};

bool champ_fixe(const char* nom) {
  static constexpr const char* kFixes[] = {"RCID", "PRIM", "GRUP",      "OBJL",      "RVER", "AGEN",
                                           "FIDN", "FIDS", "LNAM",      "LNAM_REFS", "FFPT_RIND",
                                           "DEPTH"};
  for (const char* f : kFixes)
    if (std::strcmp(f, nom) == 0) return true;
  return false;
}

QPointF plan(double longitude, double latitude) {
  const auto m = degres_vers_mercator(latitude, longitude);
  return {m.est, m.nord};
}

QPolygonF anneau(const OGRLineString& ligne) {
  QPolygonF sortie;
  sortie.reserve(ligne.getNumPoints());
  for (int i = 0; i < ligne.getNumPoints(); ++i) sortie.append(plan(ligne.getX(i), ligne.getY(i)));
  return sortie;
}

void ajouter_geometrie(const OGRGeometry& g, ObjetCarte& o) {
  switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: {
      const auto& p = *g.toPoint();
      o.points.push_back(plan(p.getX(), p.getY()));
      if (p.getCoordinateDimension() == 3) o.profondeur = p.getZ();
      break;
    }
    case wkbLineString: o.lignes.push_back(anneau(*g.toLineString())); break;
    case wkbPolygon: {
      const auto& poly = *g.toPolygon();
      if (poly.getExteriorRing()) o.lignes.push_back(anneau(*poly.getExteriorRing()));
      for (int i = 0; i < poly.getNumInteriorRings(); ++i) o.lignes.push_back(anneau(*poly.getInteriorRing(i)));
      break;
    }
    case wkbMultiPoint:
    case wkbMultiLineString:
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
      const auto& c = *g.toGeometryCollection();
      for (int i = 0; i < c.getNumGeometries(); ++i) ajouter_geometrie(*c.getGeometryRef(i), o);
      break;
    }
    default: break;
  }
}

void finir_geometrie(ObjetCarte& o) {
  QRectF boite;
  for (const auto& p : o.points) boite |= QRectF(p, QSizeF(0, 0));
  for (const auto& l : o.lignes) boite |= l.boundingRect();
  // A point has a null rectangle; keep its position all the same.
  if (!o.points.empty() && o.lignes.empty() && boite.isNull()) boite = QRectF(o.points.front(), QSizeF(0, 0));
  if (!o.points.empty() && !o.lignes.empty()) boite |= QRectF(o.points.front(), QSizeF(0, 0));
  o.boite = boite;
  if (o.primitive == Primitive::surface) {
    o.chemin.setFillRule(Qt::OddEvenFill);
    for (const auto& l : o.lignes) o.chemin.addPolygon(l);
  }
}

ValeurAttribut valeur(OGRFeature& f, int i, const OGRFieldDefn& d) {
  ValeurAttribut v;
  v.acronyme = d.GetNameRef();
  switch (d.GetType()) {
    case OFTInteger:
    case OFTInteger64:
      v.genre = ValeurAttribut::Genre::entier;
      v.entier = f.GetFieldAsInteger64(i);
      break;
    case OFTReal:
      v.genre = ValeurAttribut::Genre::reel;
      v.reel = f.GetFieldAsDouble(i);
      break;
    case OFTStringList: {
      v.genre = ValeurAttribut::Genre::liste;
      char** liste = f.GetFieldAsStringList(i);
      for (int k = 0; liste && liste[k]; ++k) v.elements.emplace_back(liste[k]);
      break;
    }
    case OFTIntegerList: {
      v.genre = ValeurAttribut::Genre::liste;
      int n = 0;
      const int* liste = f.GetFieldAsIntegerList(i, &n);
      for (int k = 0; k < n; ++k) v.elements.push_back(std::to_string(liste[k]));
      break;
    }
    default:
      v.genre = ValeurAttribut::Genre::texte;
      v.texte = f.GetFieldAsString(i);
      break;
  }
  return v;
}

ObjetCarte lire_objet(OGRFeature& f, const char* classe) {
  ObjetCarte o;
  o.classe = classe;
  const auto* defn = f.GetDefnRef();
  const int iObjl = defn->GetFieldIndex("OBJL");
  const int iPrim = defn->GetFieldIndex("PRIM");
  const int iLnam = defn->GetFieldIndex("LNAM");
  const int iRefs = defn->GetFieldIndex("LNAM_REFS");
  const int iRind = defn->GetFieldIndex("FFPT_RIND");
  const int iDepth = defn->GetFieldIndex("DEPTH");
  if (iObjl >= 0) o.objl = f.GetFieldAsInteger(iObjl);
  if (iPrim >= 0) {
    const int prim = f.GetFieldAsInteger(iPrim);
    o.primitive = (prim >= 1 && prim <= 3) ? static_cast<Primitive>(prim) : Primitive::aucune;
  }
  if (iLnam >= 0) o.lnam = f.GetFieldAsString(iLnam);
  if (iRefs >= 0 && f.IsFieldSetAndNotNull(iRefs)) {
    char** refs = f.GetFieldAsStringList(iRefs);
    for (int k = 0; refs && refs[k]; ++k) o.lnam_refs.emplace_back(refs[k]);
  }
  if (iRind >= 0 && f.IsFieldSetAndNotNull(iRind)) {
    int n = 0;
    const int* r = f.GetFieldAsIntegerList(iRind, &n);
    o.ffpt_rind.assign(r, r + n);
  }
  for (int i = 0; i < defn->GetFieldCount(); ++i) {
    const auto* d = defn->GetFieldDefn(i);
    if (champ_fixe(d->GetNameRef()) || !f.IsFieldSetAndNotNull(i)) continue;
    auto v = valeur(f, i, *d);
    if ((v.genre == ValeurAttribut::Genre::texte && v.texte.empty()) ||
        (v.genre == ValeurAttribut::Genre::liste && v.elements.empty()))
      continue;
    if (v.acronyme == "SCAMIN") o.scamin = v.entier;
    o.attributs.push_back(std::move(v));
  }
  if (const auto* g = f.GetGeometryRef()) ajouter_geometrie(*g, o);
  if (iDepth >= 0 && f.IsFieldSetAndNotNull(iDepth)) o.profondeur = f.GetFieldAsDouble(iDepth);
  finir_geometrie(o);
  Couche c;
  if (couche_de_classe(o.classe, c)) o.couche = static_cast<int>(c);
  return o;
}

int entier(const char* texte) {
  int v = 0;
  if (texte) std::from_chars(texte, texte + std::strlen(texte), v);
  return v;
}

}  // namespace

const ObjetCarte* Cellule::objet(const std::string& lnam) const {
  const auto it = par_lnam.find(lnam);
  return it == par_lnam.end() ? nullptr : &objets[it->second];
}

bool Cellule::couvre(const QPointF& p) const {
  return en_tete.etendue.contains(p) && chemin_couverture.contains(p);
}

std::vector<std::string> options_ouverture_s57() {
  return {"UPDATES=APPLY", "LNAM_REFS=ON", "SPLIT_MULTIPOINT=ON", "ADD_SOUNDG_DEPTH=ON",
          "RETURN_PRIMITIVES=OFF", "RETURN_LINKAGES=OFF"};
}

std::vector<int> mises_a_jour_presentes(const std::filesystem::path& fichier) {
  std::vector<int> numeros;
  std::error_code ec;
  const auto base = fichier.stem().string();
  for (const auto& e : std::filesystem::directory_iterator(fichier.parent_path(), ec)) {
    const auto nom = e.path().filename().string();
    if (nom.size() != base.size() + 4 || nom.compare(0, base.size(), base) != 0 || nom[base.size()] != '.') continue;
    const auto ext = nom.substr(base.size() + 1);
    if (!std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isdigit(c); })) continue;
    const int n = std::stoi(ext);
    if (n > 0) numeros.push_back(n);
  }
  std::sort(numeros.begin(), numeros.end());
  return numeros;
}

Cellule lire_cellule(const std::filesystem::path& fichier) {
  GDALAllRegister();
  CaptureErreurs erreurs;
  std::vector<std::string> options = options_ouverture_s57();
  std::vector<const char*> c_options;
  for (const auto& o : options) c_options.push_back(o.c_str());
  c_options.push_back(nullptr);
  const char* pilotes[] = {"S57", nullptr};
  GDALDatasetUniquePtr ds(GDALDataset::Open(fichier.string().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY,
                                            pilotes, c_options.data(), nullptr));
  const auto cause = [&erreurs] { return erreurs.messages.empty() ? std::string{} : " (" + erreurs.messages.front() + ")"; };
  if (!ds) throw ErreurCellule("Cellule illisible : " + fichier.string() + cause());

  Cellule c;
  c.en_tete.fichier = fichier;
  c.en_tete.nom = fichier.stem().string();
  bool dsid = false;
  for (auto* couche : ds->GetLayers()) {
    const char* nom = couche->GetName();
    couche->ResetReading();
    for (auto& f : *couche) {
      if (std::strcmp(nom, "DSID") == 0) {
        dsid = true;
        const auto champ = [&f](const char* n) { return f->GetFieldIndex(n) >= 0 ? f->GetFieldAsString(n) : ""; };
        c.en_tete.edition = champ("DSID_EDTN");
        c.en_tete.mise_a_jour = entier(champ("DSID_UPDN"));
        c.en_tete.date_edition = champ("DSID_ISDT");
        c.en_tete.date_mise_a_jour = champ("DSID_UADT");
        if (f->GetFieldIndex("DSPM_CSCL") >= 0) c.en_tete.echelle = f->GetFieldAsInteger64("DSPM_CSCL");
        continue;
      }
      auto o = lire_objet(*f, nom);
      if (std::strcmp(nom, "M_COVR") == 0) {
        if (o.codes("CATCOV") == std::vector<int>{1})
          for (const auto& l : o.lignes) c.couverture.push_back(l);
        continue;
      }
      std::size_t sommets = o.points.size();
      for (const auto& l : o.lignes) sommets += static_cast<std::size_t>(l.size());
      c.octets += 256 + sommets * (o.primitive == Primitive::surface ? 48 : 16);
      if (!o.lnam.empty()) c.par_lnam.emplace(o.lnam, c.objets.size());
      c.objets.push_back(std::move(o));
    }
  }
  if (!dsid) throw ErreurCellule("Cellule sans DSID : " + fichier.string() + cause());
  c.chemin_couverture.setFillRule(Qt::OddEvenFill);
  for (const auto& l : c.couverture) c.chemin_couverture.addPolygon(l);
  c.en_tete.etendue = c.chemin_couverture.boundingRect();
  if (c.couverture.empty()) {
    // No coverage record: the objects' extent stands for it.
    QRectF e;
    for (const auto& o : c.objets) e |= o.boite;
    c.en_tete.etendue = e;
    c.chemin_couverture.addRect(e);
  }
  // GDAL applies ".001", ".002", ... and stops silently at the first one it
  // cannot apply; whatever lies beyond the reported update was ignored.
  for (int n : mises_a_jour_presentes(fichier))
    if (n > c.en_tete.mise_a_jour) c.en_tete.mises_a_jour_ignorees.push_back(n);
  if (!c.en_tete.mises_a_jour_ignorees.empty()) {
    std::string liste;
    for (int n : c.en_tete.mises_a_jour_ignorees) {
      char ext[8];
      std::snprintf(ext, sizeof ext, ".%03d", n % 1000);
      liste += (liste.empty() ? "" : " ") + std::string(ext);
    }
    c.en_tete.anomalies.push_back("mises à jour non appliquées : " + liste);
  }
  for (auto& m : erreurs.messages) c.en_tete.anomalies.push_back(std::move(m));
  return c;
}

}  // namespace corvel::chartengine
