/*
 * Reads and splits the information answer. `lire_information` reads the file as bytes, strips CR,
 * decodes each line from Windows-1252 and passes them to `analyser_information`. That function
 * gathers the object list and finds the tide or stream station with its name and time zone.
 * `details` later walks the kept lines to the title of a given row.
 */
#include "alvo/vectorielle_fenetres/information_objets.hpp"

#include <array>
#include <fstream>
#include <string_view>

#include "shared/contrats/cp1252.hpp"

namespace corvel::alvo::vectorielle_fenetres {

namespace {

constexpr std::array<std::string_view, 4> kTitresStation = {"-> TIDE HEIGHT STATION", "-> Tide height",
                                                            "-> TIDE STREAM STATION", "-> Tide stream"};

// Any line starting with '-' is a title, so part titles "--> " count as rows too.
bool titre(const std::string& l) { return !l.empty() && l.front() == '-'; }

// The text after the first ":" and the blanks that follow it.
std::string apres_deux_points(const std::string& l) {
  // Callers only pass lines that contain ':'; "Name:  Brest" gives "Brest".
  auto p = l.find(':') + 1;
  while (p < l.size() && l[p] == ' ') ++p;
  return l.substr(p);
}

}  // namespace

InformationObjets analyser_information(std::vector<std::string> lignes, const std::string& infomaree) {
  InformationObjets r;
  r.lignes = std::move(lignes);
  const auto& l = r.lignes;
  for (std::size_t i = 0; i < l.size(); ++i) {
    if (titre(l[i])) r.titres.push_back(l[i]);
    // An empty `infomaree` never matches, so empty lines are not station titles.
    bool station = l[i] == infomaree && !infomaree.empty();
    for (const auto t : kTitresStation) station = station || l[i] == t;
    if (!station) continue;
    r.station = true;
    // The station's name, then its time zone, each on a "name: value" line;
    // a line without ":" ends the station and is read as any other line.
    if (i + 1 < l.size() && l[i + 1].find(':') != std::string::npos) {
      // Advancing `i` here keeps the name and time-zone lines from being tested again as titles or
      // stations.
      r.nom_station = apres_deux_points(l[++i]);
      if (i + 1 < l.size() && l[i + 1].find(':') != std::string::npos) r.fuseau = apres_deux_points(l[++i]);
    }
  }
  return r;
}

std::vector<std::string> InformationObjets::details(std::size_t n, const std::string& courant) const {
  std::vector<std::string> d;
  std::size_t compte = 0, i = 0;
  for (; i < lignes.size(); ++i)
    if (titre(lignes[i]) && compte++ == n) break;
  if (i >= lignes.size()) return d;
  d.push_back(lignes[i]);
  for (++i; i < lignes.size() && !titre(lignes[i]); ++i)
    if (lignes[i].size() > 1) d.push_back(lignes[i]);
  if (courant.size() > 1) d.push_back(courant);
  return d;
}

LectureInformation lire_information(const std::filesystem::path& fichier, const std::string& infomaree) {
  LectureInformation r;
  std::ifstream in(fichier, std::ios::binary);
  if (!in) return r;
  std::vector<std::string> lignes;
  for (std::string l; std::getline(in, l);) {
    // Drops the CR of CR LF line ends before decoding.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lignes.push_back(contrats::cp1252_to_utf8(l));
  }
  // Set even when the file has no lines.
  r.lisible = true;
  r.info = analyser_information(std::move(lignes), infomaree);
  return r;
}

}  // namespace corvel::alvo::vectorielle_fenetres
