#include "geodesy/createur.hpp"

#include "geodesy/bonne.hpp"
#include "geodesy/hotine.hpp"
#include "geodesy/laborde.hpp"
#include "geodesy/lambert.hpp"
#include "geodesy/mercator_multi.hpp"
#include "geodesy/newzealand.hpp"
#include "geodesy/rosenmund.hpp"
#include "geodesy/stereographic.hpp"
#include "geodesy/transmercator.hpp"

namespace corvel::geodesy {

namespace {

template <typename Base>
struct TRelation {
  std::string_view nom;
  std::unique_ptr<Base> (*creer)();
};

template <typename Base, typename T>
std::unique_ptr<Base> Creer() {
  return std::make_unique<T>();
}

const TRelation<TProjection> kRelationProj[] = {
    {"Lambert Conique", Creer<TProjection, TLambert>},
    {"Lambert Conique Tangent", Creer<TProjection, TLambert_tan>},
    {"Lambert Conique Sécant", Creer<TProjection, TLambert_sec>},
    {"Transverse Mercator Brut", Creer<TProjection, TTransverseMercatorBrut>},
    {"Transverse Mercator", Creer<TProjection, TTransverseMercator>},
    {"UTM Fuseau", Creer<TProjection, TUTM>},
    {"MTM Fuseau", Creer<TProjection, Tmtm>},
    {"Gauss Rosenmund", Creer<TProjection, TRosenmund>},
    {"Gauss Laborde", Creer<TProjection, TLaborde>},
    {"Gauss Laborde Courbure", Creer<TProjection, TLaborde_courbure>},
    {"Gauss Laborde Equatoriale", Creer<TProjection, TLaborde_equatoriale>},
    {"Gauss Laborde Bitangente", Creer<TProjection, TLaborde_bitan>},
    {"Gauss Laborde Oblique", Creer<TProjection, TLabordeOblic>},
    {"Hotine", Creer<TProjection, THotine>},
    {"Stéréographique", Creer<TProjection, TStereographic>},
    {"Stéréographique Courbure", Creer<TProjection, TStereo_courbure>},
    {"Stéréographique Equatoriale", Creer<TProjection, TStereo_equatoriale>},
    {"Stéréographique Bitangente", Creer<TProjection, TStereo_bitan>},
    {"Stéréographique Polaire", Creer<TProjection, TStereo_polaire>},
    {"New Zealand Map Grid", Creer<TProjection, TNewZealand>},
    {"Bonne", Creer<TProjection, TBonne>},
};

const TRelation<TMultiple> kRelationMulti[] = {
    {"Transverse Mercator Multiple", Creer<TMultiple, TMultipleMercator>},
};

}  // namespace

std::unique_ptr<TProjection> CreerProjection(std::string_view type) {
  for (const auto& r : kRelationProj) {
    if (r.nom == type) return r.creer();
  }
  return nullptr;
}

std::unique_ptr<TMultiple> CreerMultiple(std::string_view type) {
  for (const auto& r : kRelationMulti) {
    if (r.nom == type) return r.creer();
  }
  return nullptr;
}

std::vector<std::string> TypesProjection() {
  std::vector<std::string> r;
  for (const auto& x : kRelationProj) r.emplace_back(x.nom);
  return r;
}

std::vector<std::string> TypesMultiple() {
  std::vector<std::string> r;
  for (const auto& x : kRelationMulti) r.emplace_back(x.nom);
  return r;
}

}  // namespace corvel::geodesy
