/*
 * Builds NMEA sentences with their XOR checksum, counts chart pixels that differ from a clean
 * copy, and implements the Scenario fixture. The constructor switches the intake on,
 * position_depart edits mobile.db, then ouvrir() creates and shows the Session and runs its first
 * read tick. Each cycle() writes nmea.txt for the next tick, image_carte() finds the chart widget
 * that cliquer() clicks, and TearDown closes the window before the session is destroyed.
 */
#include "scenario.hpp"

#include <QApplication>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "alvo/session/mobile.hpp"
#include "platform/table.hpp"
#include "qt_application.hpp"

namespace corvel::scenarios {

std::string phrase_nmea(const std::string& corps) {
  // The checksum is the XOR of every body character: for body "AB", 0x41 ^ 0x42 = 0x03, giving
  // "$AB*03".
  unsigned char somme = 0;
  for (const char c : corps) somme ^= static_cast<unsigned char>(c);
  char fin[4];
  // Two uppercase hex digits plus the terminating NUL fit in the four-byte buffer.
  std::snprintf(fin, sizeof fin, "%02X", somme);
  return "$" + corps + "*" + fin;
}

std::string rmc(const shared::t_position& p, double vitesse) {
  // Writes whole degrees zero-padded to `chiffres` digits, then decimal minutes as %06.3f, then
  // the hemisphere by sign: 47.5 with 2 digits gives "4730.000,N", and -4.25 with 3 gives
  // "00415.000,W".
  auto champ = [](double v, int chiffres, char plus, char moins) {
    const double a = std::abs(v);
    const int deg = static_cast<int>(a);
    char texte[32];
    std::snprintf(texte, sizeof texte, "%0*d%06.3f,%c", chiffres, deg, (a - deg) * 60.0, v >= 0 ? plus : moins);
    return std::string(texte);
  };
  char v[16];
  std::snprintf(v, sizeof v, "%.1f", vitesse);
  // The time, the active status, course 090.0 and the date are fixed; the speed has one decimal;
  // CR LF is added after the checksum.
  return phrase_nmea("GPRMC,101500,A," + champ(p.latitude, 2, 'N', 'S') + "," + champ(p.longitude, 3, 'E', 'W') +
                     "," + v + ",090.0,121226,,") +
         "\r\n";
}

int pixels_changes(const QImage& image, const QImage& propre, QPoint p, int rayon) {
  int n = 0;
  // Scans the (2·rayon+1)² square around p, with rayon 2 giving 25 points, and skips points
  // outside either image.
  for (int dy = -rayon; dy <= rayon; ++dy)
    for (int dx = -rayon; dx <= rayon; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      if (image.valid(q) && propre.valid(q) && image.pixel(q) != propre.pixel(q)) ++n;
    }
  return n;
}

int pixels_bleus(const QImage& image, const QImage& propre, QPoint p, int rayon) {
  int n = 0;
  for (int dy = -rayon; dy <= rayon; ++dy)
    for (int dx = -rayon; dx <= rayon; ++dx) {
      const QPoint q(p.x() + dx, p.y() + dy);
      // Only pixels that changed from the clean copy are tested against the blue thresholds.
      if (!image.valid(q) || !propre.valid(q) || image.pixel(q) == propre.pixel(q)) continue;
      const QColor c = image.pixelColor(q);
      if (c.blue() >= 180 && c.red() <= 90 && c.green() <= 90) ++n;
    }
  return n;
}

double part_non_unie(const QImage& image, QRgb fond) {
  // A null image returns 0 instead of dividing by a zero pixel count.
  if (image.isNull()) return 0.0;
  long long autres = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) != (fond & 0xFFFFFF)) ++autres;
  // For example 50 differing pixels in a 100 x 50 image give 50 / 5000 = 0.01.
  return static_cast<double>(autres) / (static_cast<double>(image.width()) * image.height());
}

namespace {
// Registers the QApplication the session's widgets need as a global test environment for the
// scenario tests.
const auto* const kApp = ::testing::AddGlobalTestEnvironment(new QtApplication<QApplication>);
}  // namespace

Scenario::Scenario() {
  // The intake switched on, as a sailor with instruments leaves it; no
  // centrale is found (the programs are not on PATH): the test writes what
  // it would have collected.
  inst_.gps1(true);
}

void Scenario::TearDown() {
  // Closing the window before destroying the session lets the window's close handling run while
  // the session still exists.
  if (session_) {
    session_->fenetre().close();
    session_.reset();
  }
}

void Scenario::position_depart(const shared::t_position& p) {
  // Only the first row is edited; its last latitude and longitude are overwritten.
  auto t = platform::Table::open(alvo::session::fichier_mobile(donnees_));
  t.first();
  t.edit();
  t.set_float("derniere latitude", p.latitude);
  t.set_float("derniere longitude", p.longitude);
  t.post();
}

Session& Scenario::ouvrir() {
  session_ = std::make_unique<Session>(alvo::session::Mode::Normal, donnees_);
  EXPECT_TRUE(session_->creer());
  session_->montrer();
  // The first read runs at show.
  session_->boucle().tick_pre_lecture();
  return *session_;
}

void Scenario::cycle(const std::string& nmea) {
  // An empty argument leaves any earlier nmea.txt in place; binary mode keeps CR LF endings as
  // written.
  if (!nmea.empty()) std::ofstream(donnees_ / "nmea.txt", std::ios::binary) << nmea;
  s().boucle().tick_pre_lecture();
}

alvo::charts::ImageCarte& Scenario::image_carte() {
  auto* image = s().fenetre().zone_carte->findChild<alvo::charts::ImageCarte*>();
  // Throws rather than returning a null reference, so a missing chart widget fails the test at
  // once.
  if (!image) throw std::runtime_error("pas d'image de carte dans la fenêtre");
  return *image;
}

void Scenario::cliquer(QPoint p, Qt::MouseButton bouton) {
  QTest::mouseClick(&image_carte(), bouton, Qt::NoModifier, p);
}

int Scenario::lignes(const std::string& nom) const {
  // A table that does not exist counts as zero rows rather than being opened.
  if (!fs::exists(table(nom))) return 0;
  return platform::Table::open(table(nom)).record_count();
}

}  // namespace corvel::scenarios
