#pragma once
// GPX 1.1 documents (http://www.topografix.com/GPX/1/1): the waypoints and
// routes exchanged with other navigation software. Reading keeps the position
// texts as found so that the importer can report a bad value in the words of
// the file; the document itself is refused only when it is not a GPX
// document one can trust (not XML, a DTD, an entity, a missing position).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::alvo::gpx {

inline constexpr const char* kEspaceGpx = "http://www.topografix.com/GPX/1/1";

class ErreurGpx : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PointGpx {
  std::string nom;
  std::string latitude_texte, longitude_texte;
  // Nothing when the text is not a finite decimal number.
  std::optional<double> latitude, longitude;
  std::string description;  // "desc"
  std::string symbole;      // "sym"
  std::string type;         // "type"
};

struct RouteGpx {
  std::string nom;
  std::vector<PointGpx> points;
};

struct DocumentGpx {
  std::vector<PointGpx> points;  // "wpt"
  std::vector<RouteGpx> routes;  // "rte"
  int traces = 0;                // "trk", counted only
};

// A decimal number as XML Schema writes it (no exponent, no "NaN"), finite.
std::optional<double> lire_decimal(std::string_view texte);
// The shortest fixed-point text that reads back as the same double.
std::string ecrire_decimal(double v);

// Throws ErreurGpx with the line of the fault.
DocumentGpx lire_gpx(std::string_view xml);
// UTF-8, indented; the same document always gives the same bytes.
std::string ecrire_gpx(const DocumentGpx& d);

}  // namespace corvel::alvo::gpx
