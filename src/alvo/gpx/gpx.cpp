/*
 * Reads and writes GPX with Qt's streaming XML reader and writer. lire_gpx walks the prolog
 * refusing any DTD or entity, checks the root, then hands each wpt and rte to lire_point and
 * lire_route, which read their own children until the element closes. Errors met deep inside those
 * reads end their loops quietly and are caught by the checks after the root. Writing emits points
 * then routes in GPX 1.1, cleaning each text with propre, and numbers stay in fixed notation both
 * ways.
 */
#include "alvo/gpx/gpx.hpp"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <charconv>
#include <cmath>

namespace corvel::alvo::gpx {

namespace {

// Accepted on reading only; writing always uses kEspaceGpx.
constexpr const char* kEspaceGpx10 = "http://www.topografix.com/GPX/1/0";

[[noreturn]] void refuser(const QXmlStreamReader& r, const std::string& pourquoi) {
  // The reader's current line goes into the message, so the error points at the element where
  // reading stopped.
  throw ErreurGpx("Fichier GPX incorrect, ligne " + std::to_string(r.lineNumber()) + " : " + pourquoi);
}

// Elements of GPX 1.1, of 1.0 (same names for what is read here) or of no
// namespace; anything else (extensions of other schemas) is skipped.
bool est_gpx(const QXmlStreamReader& r, const char* nom) {
  const auto ns = r.namespaceUri();
  return r.name() == QLatin1String(nom) &&
         (ns.isEmpty() || ns == QLatin1String(kEspaceGpx) || ns == QLatin1String(kEspaceGpx10));
}

std::string texte(QXmlStreamReader& r) {
  // A child element inside a text element is an error, which refuser then reports.
  const QString t = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  if (r.hasError()) refuser(r, r.errorString().toStdString());
  return t.toStdString();
}

PointGpx lire_point(QXmlStreamReader& r) {
  PointGpx p;
  const auto a = r.attributes();
  // Only a missing attribute rejects the file; a value that does not parse leaves the number empty
  // and keeps the text for the importer to report.
  if (!a.hasAttribute(QLatin1String("lat")) || !a.hasAttribute(QLatin1String("lon")))
    refuser(r, "point sans attribut lat ou lon");
  p.latitude_texte = a.value(QLatin1String("lat")).toString().toStdString();
  p.longitude_texte = a.value(QLatin1String("lon")).toString().toStdString();
  p.latitude = lire_decimal(p.latitude_texte);
  p.longitude = lire_decimal(p.longitude_texte);
  // readNextStartElement returns false at the point's end tag, so the loop reads exactly the
  // point's children; a repeated name overwrites the previous one.
  while (r.readNextStartElement()) {
    if (est_gpx(r, "name"))
      p.nom = texte(r);
    else if (est_gpx(r, "desc"))
      p.description = texte(r);
    else if (est_gpx(r, "sym"))
      p.symbole = texte(r);
    else if (est_gpx(r, "type"))
      p.type = texte(r);
    else
      r.skipCurrentElement();
  }
  return p;
}

RouteGpx lire_route(QXmlStreamReader& r) {
  RouteGpx route;
  while (r.readNextStartElement()) {
    if (est_gpx(r, "name"))
      route.nom = texte(r);
    else if (est_gpx(r, "rtept"))
      route.points.push_back(lire_point(r));
    else
      r.skipCurrentElement();
  }
  return route;
}

// XML 1.0 cannot carry most control characters, and a reader turns every
// line end into "\n": writing only what reads back keeps an export stable.
QString propre(const std::string& s) {
  QString t = QString::fromStdString(s);
  // CR LF is replaced first and lone CR second, so "a", CR, LF, "b" gives one line end and not
  // two.
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QString sortie;
  sortie.reserve(t.size());
  for (QChar c : t)
    if (c.unicode() >= 0x20 || c == QLatin1Char('\n') || c == QLatin1Char('\t')) sortie.append(c);
  return sortie;
}

void ecrire_point(QXmlStreamWriter& w, const char* element, const PointGpx& p) {
  const QString ns = QLatin1String(kEspaceGpx);
  w.writeStartElement(ns, QLatin1String(element));
  // A point without a parsed number is written at 0.
  w.writeAttribute(QLatin1String("lat"), QString::fromStdString(ecrire_decimal(p.latitude.value_or(0.0))));
  w.writeAttribute(QLatin1String("lon"), QString::fromStdString(ecrire_decimal(p.longitude.value_or(0.0))));
  // The order of the GPX schema: name, desc, sym, type.
  w.writeTextElement(ns, QLatin1String("name"), propre(p.nom));
  if (!p.description.empty()) w.writeTextElement(ns, QLatin1String("desc"), propre(p.description));
  if (!p.symbole.empty()) w.writeTextElement(ns, QLatin1String("sym"), propre(p.symbole));
  if (!p.type.empty()) w.writeTextElement(ns, QLatin1String("type"), propre(p.type));
  w.writeEndElement();
}

}  // namespace

std::optional<double> lire_decimal(std::string_view texte) {
  while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t' || texte.front() == '\n' || texte.front() == '\r'))
    texte.remove_prefix(1);
  while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t' || texte.back() == '\n' || texte.back() == '\r'))
    texte.remove_suffix(1);
  // Example: " +12.50" followed by a newline is trimmed and unsigned to "12.50" and gives 12.5,
  // while "1e5", "1.2.3" and "-" give nothing.
  if (!texte.empty() && texte.front() == '+') texte.remove_prefix(1);
  // Digits with at most one point and at least one digit; no exponent.
  std::size_t chiffres = 0, points = 0;
  for (std::size_t i = 0; i < texte.size(); ++i) {
    const char c = texte[i];
    if (c >= '0' && c <= '9')
      ++chiffres;
    else if (c == '.')
      ++points;
    else if (!(c == '-' && i == 0))
      return std::nullopt;
  }
  if (chiffres == 0 || points > 1) return std::nullopt;
  double v = 0;
  const auto [fin, ec] = std::from_chars(texte.data(), texte.data() + texte.size(), v, std::chars_format::fixed);
  if (ec != std::errc() || fin != texte.data() + texte.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string ecrire_decimal(double v) {
  std::array<char, 512> tampon{};
  // Without a precision, to_chars gives the shortest text that reads back exactly, so 0.1 gives
  // "0.1"; 512 bytes hold the fixed form of any finite double.
  const auto [fin, ec] = std::to_chars(tampon.data(), tampon.data() + tampon.size(), v, std::chars_format::fixed);
  // NaN and infinities are refused even though to_chars can print them.
  if (ec != std::errc() || !std::isfinite(v)) throw ErreurGpx("valeur non représentable en GPX");
  return std::string(tampon.data(), fin);
}

DocumentGpx lire_gpx(std::string_view xml) {
  // fromRawData does not copy, so xml must outlive the reader; it does within this call.
  const QByteArray octets = QByteArray::fromRawData(xml.data(), static_cast<qsizetype>(xml.size()));
  QXmlStreamReader r(octets);
  // Entities are refused with the DTD below; this bounds them should one
  // ever get through.
  r.setEntityExpansionLimit(1024);
  while (!r.atEnd() && !r.isStartElement()) {
    r.readNext();
    if (r.tokenType() == QXmlStreamReader::DTD) refuser(r, "déclaration DOCTYPE refusée");
    if (r.tokenType() == QXmlStreamReader::EntityReference) refuser(r, "entité refusée");
  }
  if (r.hasError()) refuser(r, r.errorString().toStdString());
  if (!r.isStartElement() || !est_gpx(r, "gpx")) refuser(r, "l'élément racine n'est pas <gpx>");
  DocumentGpx d;
  while (r.readNextStartElement()) {
    if (est_gpx(r, "wpt"))
      d.points.push_back(lire_point(r));
    else if (est_gpx(r, "rte"))
      d.routes.push_back(lire_route(r));
    else if (est_gpx(r, "trk")) {
      // Tracks are not read, only counted so the caller can mention them.
      ++d.traces;
      r.skipCurrentElement();
    } else {
      r.skipCurrentElement();
    }
  }
  // What follows the root element must still be well-formed.
  while (!r.atEnd() && !r.hasError()) {
    r.readNext();
    if (r.tokenType() == QXmlStreamReader::DTD || r.tokenType() == QXmlStreamReader::EntityReference)
      refuser(r, "contenu refusé après l'élément racine");
  }
  // A truncated file ends in PrematureEndOfDocumentError and is reported as "fichier tronqué"; any
  // other error keeps the reader's own text.
  if (r.hasError() && r.error() != QXmlStreamReader::PrematureEndOfDocumentError)
    refuser(r, r.errorString().toStdString());
  if (r.hasError()) refuser(r, "fichier tronqué");
  return d;
}

std::string ecrire_gpx(const DocumentGpx& d) {
  QByteArray sortie;
  QXmlStreamWriter w(&sortie);
  w.setAutoFormatting(true);
  w.setAutoFormattingIndent(2);
  w.writeStartDocument();
  const QString ns = QLatin1String(kEspaceGpx);
  // With the default namespace declared, the elements are written without a prefix.
  w.writeDefaultNamespace(ns);
  w.writeStartElement(ns, QLatin1String("gpx"));
  w.writeAttribute(QLatin1String("version"), QLatin1String("1.1"));
  w.writeAttribute(QLatin1String("creator"), QLatin1String("Alvo"));
  for (const auto& p : d.points) ecrire_point(w, "wpt", p);
  for (const auto& route : d.routes) {
    w.writeStartElement(ns, QLatin1String("rte"));
    w.writeTextElement(ns, QLatin1String("name"), propre(route.nom));
    for (const auto& p : route.points) ecrire_point(w, "rtept", p);
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndDocument();
  if (w.hasError()) throw ErreurGpx("écriture GPX impossible");
  return sortie.toStdString();
}

}  // namespace corvel::alvo::gpx
