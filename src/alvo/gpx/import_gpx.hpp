#pragma once
// GPX files into the marks and routes tables. Waypoints follow the rules of
// the text import of marks: a point whose name is taken, empty or longer than
// 20 characters, or whose position is not a number within range, is reported
// and left out; nothing already stored is ever rewritten. Each route becomes
// a stored route whose points are marks: an existing mark of the same name at
// the same place is reused, any other point becomes a new route mark (layer
// 10) kept by the stored route. Tracks are counted, not imported.
//
// The whole file is checked before anything is written; the new marks are
// then written in one transaction and the routes in another, so a file that
// cannot be imported changes nothing.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "alvo/gpx/gpx.hpp"
#include "alvo/navdata/marques.hpp"

namespace corvel::alvo::gpx {

// Two positions closer than this (degrees) are one place: the files of other
// programs carry 6 to 9 decimals.
inline constexpr double kMemePosition = 1e-7;
// Larger files are refused before they are read.
inline constexpr std::uintmax_t kTailleMaxFichier = 256u * 1024u * 1024u;

struct RapportImport {
  int marques = 0;                  // marks created
  int routes = 0;                   // routes stored
  int traces = 0;                   // tracks found, not imported
  std::vector<std::string> refus;   // what was left out, and why
  std::vector<std::string> notes;   // what was imported differently (renamed)
  // Every waypoint and route of the file was imported.
  bool complet() const { return refus.empty() && traces == 0; }
  // A summary line, then the lines of the refusals and notes.
  std::string texte() const;
};

// Throws ErreurGpx, with the tables unchanged, for a document that cannot be
// imported: duplicate names in the file, a route point without a valid
// position, a route of more waypoints than a route can hold. A table failure
// while writing also leaves them unchanged (ErreurGpx).
RapportImport importer_gpx(const DocumentGpx& d, navdata::Marques& marques);
RapportImport importer_fichier_gpx(const std::filesystem::path& fichier, navdata::Marques& marques);

// The text of a file whose size is bounded; ErreurGpx when it cannot be read.
std::string lire_fichier(const std::filesystem::path& fichier);

}  // namespace corvel::alvo::gpx
