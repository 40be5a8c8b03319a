#include "alvo/charts/dessins.hpp"

#include <QFont>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#ifdef __SSE2__
#include <immintrin.h>
#endif

#include "alvo/charts/carte.hpp"
#include "alvo/charts/orthodromie.hpp"
#include "platform/paths.hpp"
#include "shared/decimal_text.hpp"
#include "shared/navigation.hpp"
#include "shared/rounding.hpp"

namespace corvel::alvo::charts {

namespace {

constexpr int kTailleIcone = 16;
constexpr int kLongueurNom = 20;
constexpr int kBorne = 4000;
constexpr int kCalqueCibles = 8;  // "Relevés AIS/Arpa"

QString texte(const std::string& s) { return QString::fromStdString(s); }

// Text whose top-left corner is at (x, y), as the canvas writes it.
void ecrire(QPainter& p, int x, int y, const QString& t, bool fond, const QColor& couleur_fond = {}) {
  const QFontMetrics m(p.font());
  const QRect r(x, y, m.horizontalAdvance(t) + 2, m.height());
  if (fond) p.fillRect(r, couleur_fond);
  p.drawText(r, Qt::AlignLeft | Qt::AlignTop, t);
}

}  // namespace

void dessiner_navire(ContexteCalque& c) {
  if (!c.navire.connu) return;
  const PixelVue v = c.carte.geo_vers_pixel(c.navire.position, true);
  const double cap = c.navire.fond.direction * std::numbers::pi / 180.0;
  const double sx = std::sin(cap), sy = -std::cos(cap);
  auto point = [&](double avant, double travers) {
    return QPoint(static_cast<int>(std::lround(v.x + avant * sx - travers * sy)),
                  static_cast<int>(std::lround(v.y + avant * sy + travers * sx)));
  };
  QPainter& p = c.painter;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  if (c.options.route_fond && c.navire.fond.longueur > 0.0) {
    p.setPen(QPen(QColor(0, 0, 0), 2));
    p.drawLine(QPoint(v.x, v.y), point(40.0 + 6.0 * c.navire.fond.longueur, 0.0));
  }
  if (c.options.route_surface && c.navire.surface.longueur > 0.0) {
    const double h = c.navire.surface.direction * std::numbers::pi / 180.0;
    const int l = static_cast<int>(40.0 + 6.0 * c.navire.surface.longueur);
    p.setPen(QPen(QColor(0, 0, 255), 2));
    p.drawLine(QPoint(v.x, v.y), QPoint(v.x + static_cast<int>(std::lround(l * std::sin(h))),
                                        v.y - static_cast<int>(std::lround(l * std::cos(h)))));
  }
  QPolygon coque;
  coque << point(12, 0) << point(-8, 7) << point(-4, 0) << point(-8, -7);
  p.setPen(QPen(QColor(0, 0, 0), 1));
  p.setBrush(QColor(255, 0, 0));
  p.drawPolygon(coque);
  p.fillRect(QRect(v.x - 2, v.y - 2, 5, 5), QColor(255, 0, 0));
  if (c.options.nom_navire && !c.navire.nom.empty()) {
    p.setPen(QColor(0, 0, 0));
    ecrire(p, v.x + 12, v.y + 8, texte(c.navire.nom), false);
  }
  p.restore();
}

void dessiner_bandeau_echelle(ContexteCalque& c) {
  QPainter& p = c.painter;
  p.save();
  if (c.carte.niveau_zoom != 0) {
    QString bandeau;
    for (int i = 0; i < 12; ++i) bandeau += QStringLiteral("ZOOM IMAGE - ");
    bandeau += QStringLiteral("ZOOM IMAGE ");
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(12);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    ecrire(p, 0, 0, bandeau, true, QColor(255, 0, 0));
  }
  const int w = c.image.width();
  const int h = c.image.height();
  if (c.options.echelle && h > 160) {
    const int x = w - 8;
    const shared::t_position haut = c.carte.pixel_vers_geo(x, 60);
    const shared::t_position bas = c.carte.pixel_vers_geo(x, h - 100);
    const DistanceCap dc = distance_et_cap(haut, bas, c.carte);
    const double d = shared::round_decimals(dc.distance, 1);
    const shared::t_position fin = shared::estime(haut, {d, static_cast<double>(dc.cap)});
    const PixelVue pf = c.carte.geo_vers_pixel(fin, true);
    p.setPen(QPen(QColor(255, 255, 0), 4));
    p.drawLine(QPoint(x, 60), QPoint(x, pf.y));
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0, 0, 0));
    ecrire(p, x - 72, pf.y + 5, texte(shared::format_fixed_width(d, 9, 1) + " nm"), true,
           QColor(255, 255, 0));
  }
  p.restore();
}

void cadres_cartes(const t_carte& carte, const std::vector<FicheCarte>& fiches, QPainter& p) {
  p.save();
  p.setPen(QPen(QColor(255, 0, 0), 2, Qt::SolidLine));
  p.setBrush(Qt::NoBrush);
  QFont f = p.font();
  f.setBold(true);
  p.setFont(f);
  for (const auto& fiche : fiches) {
    const PixelVue a = carte.geo_vers_pixel({fiche.haut_lat, fiche.haut_long}, true);
    const PixelVue b = carte.geo_vers_pixel({fiche.bas_lat, fiche.bas_long}, true);
    if (!a.dans_vue || !b.dans_vue) continue;
    const int largeur = b.x - a.x;
    const int hauteur = b.y - a.y;
    if (largeur > 5 && hauteur > 5) {
      p.drawRect(QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)));
      if (largeur > 20) ecrire(p, a.x, a.y, texte(fiche.nom), false);
    }
  }
  p.restore();
}

Vignette::Vignette(const QImage& image, int dx, int dy)
    : image_(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
      dx_(dx),
      dy_(dy),
      largeur_(image_.width()),
      hauteur_(image_.height()) {
  const int w = largeur_;
  grande_ = w >= (1 << kBitsLongueur) || hauteur_ >= (1 << kBitsY);
  if (grande_ || image_.isNull()) return;
  noire_ = true;
  for (int y = 0; y < hauteur_ && noire_; ++y) {
    const auto* ligne = reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    for (int x = 0; x < w && noire_; ++x) noire_ = (ligne[x] & 0x00ffffffU) == 0;
  }
  // A transparent pixel blended leaves the chart as it is, so short gaps are
  // kept inside a run: one longer run costs less than two short ones.
  constexpr int kTrou = 8;
  for (int y = 0; y < hauteur_; ++y) {
    const auto* ligne = reinterpret_cast<const std::uint32_t*>(image_.constScanLine(y));
    int x = 0;
    while (x < w) {
      if (qAlpha(ligne[x]) == 0) {
        ++x;
        continue;
      }
      const int debut = x;
      int fin = x;  // past the last non-transparent pixel of the run
      bool opaque = true;
      while (x < w && x - fin < kTrou) {
        if (qAlpha(ligne[x]) != 0) {
          opaque = opaque && qAlpha(ligne[x]) == 255 && x == fin;
          fin = x + 1;
        }
        ++x;
      }
      const auto n = static_cast<std::uint32_t>(fin - debut);
      runs_.push_back(static_cast<std::uint32_t>(debut) | (static_cast<std::uint32_t>(y) << kBitsX) |
                      (n << (kBitsX + kBitsY)) | (opaque ? 1U << 31 : 0U));
      if (noire_) {
        std::uint32_t mot = 0;
        for (std::uint32_t i = 0; i < n; ++i) {
          mot |= static_cast<std::uint32_t>(qAlpha(ligne[debut + static_cast<int>(i)])) << (8 * (i % 4));
          if (i % 4 == 3 || i + 1 == n) {
            runs_.push_back(mot);
            mot = 0;
          }
        }
      } else {
        runs_.insert(runs_.end(), ligne + debut, ligne + fin);
      }
      x = fin;
    }
  }
}

namespace {

// x * a / 255 on each byte, rounded the way the raster engine does it, so
// that stamped pixels are those it would have drawn.
inline std::uint32_t multiplier_octets(std::uint32_t x, std::uint32_t a) {
  std::uint64_t t = ((static_cast<std::uint64_t>(x) | (static_cast<std::uint64_t>(x) << 24)) & 0x00ff00ff00ff00ffULL) * a;
  t = (t + ((t >> 8) & 0x00ff00ff00ff00ffULL) + 0x0080008000800080ULL) >> 8;
  t &= 0x00ff00ff00ff00ffULL;
  return static_cast<std::uint32_t>(t) | static_cast<std::uint32_t>(t >> 24);
}

#ifdef __SSE2__
// Four pixels of source-over, with the same rounding per byte.
inline void melanger4(std::uint32_t* d, __m128i src) {
  const __m128i masque_rb = _mm_set1_epi32(0x00ff00ff);
  const __m128i demi = _mm_set1_epi16(0x0080);
  const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
  __m128i a = _mm_srli_epi32(_mm_xor_si128(src, _mm_set1_epi32(-1)), 24);  // 255 - alpha
  a = _mm_or_si128(a, _mm_slli_epi32(a, 16));
  __m128i rb = _mm_mullo_epi16(_mm_and_si128(dst, masque_rb), a);
  __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(dst, 8), a);
  rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), demi), 8);
  ag = _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), demi);
  ag = _mm_andnot_si128(masque_rb, ag);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_add_epi32(src, _mm_or_si128(rb, ag)));
}
#endif

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define CORVEL_AVX2 1
// Eight pixels at a time where the processor has AVX2, same arithmetic.
__attribute__((target("avx2"))) void melanger8(std::uint32_t* d, __m256i src) {
  const __m256i masque_rb = _mm256_set1_epi32(0x00ff00ff);
  const __m256i demi = _mm256_set1_epi16(0x0080);
  const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
  __m256i a = _mm256_srli_epi32(_mm256_xor_si256(src, _mm256_set1_epi32(-1)), 24);
  a = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
  __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(dst, masque_rb), a);
  __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(dst, 8), a);
  rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), demi), 8);
  ag = _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), demi);
  ag = _mm256_andnot_si256(masque_rb, ag);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_add_epi32(src, _mm256_or_si256(rb, ag)));
}

__attribute__((target("avx2"))) int melanger_avx2(std::uint32_t* d, const std::uint32_t* s, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) melanger8(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
  return i;
}

__attribute__((target("avx2"))) int melanger_noir_avx2(std::uint32_t* d, const std::uint8_t* a, int n) {
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::int64_t huit = 0;
    std::memcpy(&huit, a + i, sizeof huit);
    melanger8(d + i, _mm256_slli_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(huit)), 24));
  }
  return i;
}
#endif

// Source-over of premultiplied pixels: d = s + d * (255 - alpha(s)) / 255.
void melanger(std::uint32_t* d, const std::uint32_t* s, int n, bool avx2) {
  int i = 0;
#ifdef CORVEL_AVX2
  if (avx2) i = melanger_avx2(d, s, n);
#else
  (void)avx2;
#endif
#ifdef __SSE2__
  for (; i + 4 <= n; i += 4) melanger4(d + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
#endif
  for (; i < n; ++i) d[i] = s[i] + multiplier_octets(d[i], 255 - qAlpha(s[i]));
}

// The same for black pixels given by their alpha alone.
void melanger_noir(std::uint32_t* d, const std::uint8_t* a, int n, bool avx2) {
  int i = 0;
#ifdef CORVEL_AVX2
  if (avx2) i = melanger_noir_avx2(d, a, n);
#else
  (void)avx2;
#endif
#ifdef __SSE2__
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= n; i += 4) {
    std::int32_t quatre = 0;
    std::memcpy(&quatre, a + i, sizeof quatre);
    const __m128i mots = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(quatre), zero), zero);
    melanger4(d + i, _mm_slli_epi32(mots, 24));
  }
#endif
  for (; i < n; ++i) {
    const std::uint32_t s = static_cast<std::uint32_t>(a[i]) << 24;
    d[i] = s + multiplier_octets(d[i], 255U - a[i]);
  }
}

}  // namespace

Tampon::Tampon(QPainter& painter, QImage& image) : painter_(painter) {
  const bool direct = painter.device() == &image && painter.paintEngine() != nullptr &&
                      painter.paintEngine()->type() == QPaintEngine::Raster &&
                      painter.deviceTransform().type() == QTransform::TxNone && !painter.hasClipping() &&
                      painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                      painter.opacity() == 1.0 && image.isDetached() &&
                      (image.format() == QImage::Format_RGB32 ||
                       image.format() == QImage::Format_ARGB32_Premultiplied);
  if (!direct) return;
  pixels_ = reinterpret_cast<std::uint32_t*>(image.bits());
#ifdef CORVEL_AVX2
  avx2_ = __builtin_cpu_supports("avx2");
#endif
  ligne_ = image.bytesPerLine() / 4;
  largeur_ = image.width();
  hauteur_ = image.height();
}

Tampon::~Tampon() { finir(); }

void Tampon::poser(const Vignette& v, int x, int y) {
  if (v.nulle()) return;
  x += v.dx_;
  y += v.dy_;
  if (pixels_ == nullptr || v.grande_) {
    finir();  // what was posed before lies under it
    painter_.drawImage(QPoint(x, y), v.image_);
    return;
  }
  if (x >= largeur_ || y >= hauteur_ || x + v.largeur_ <= 0 || y + v.hauteur_ <= 0) return;
  poses_.push_back({&v, x, y});
}

void Tampon::finir() {
  // The chart was just restored from its clean copy, so the pixels under a
  // vignette are seldom in cache: the rows of the vignettes a few ahead are
  // asked for while this one is blended.
  constexpr std::size_t kAvance = 4;
  auto annoncer = [&](const Pose& pose) {
#ifdef __SSE2__
    const int haut = std::max(pose.y, 0);
    const int bas = std::min(pose.y + pose.v->hauteur_, hauteur_);
    const int gauche = std::clamp(pose.x, 0, largeur_ - 1);
    const int droite = std::clamp(pose.x + pose.v->largeur_ - 1, 0, largeur_ - 1);
    for (int ly = haut; ly < bas; ++ly) {
      _mm_prefetch(reinterpret_cast<const char*>(pixels_ + ly * ligne_ + gauche), _MM_HINT_T0);
      _mm_prefetch(reinterpret_cast<const char*>(pixels_ + ly * ligne_ + droite), _MM_HINT_T0);
    }
    const char* runs = reinterpret_cast<const char*>(pose.v->runs_.data());
    const char* fin = reinterpret_cast<const char*>(pose.v->runs_.data() + pose.v->runs_.size());
    for (; runs < fin; runs += 64) _mm_prefetch(runs, _MM_HINT_T0);
#else
    (void)pose;
#endif
  };
  for (std::size_t k = 0; k < std::min(kAvance, poses_.size()); ++k) annoncer(poses_[k]);
  for (std::size_t k = 0; k < poses_.size(); ++k) {
    if (k + kAvance < poses_.size()) annoncer(poses_[k + kAvance]);
    const Pose& pose = poses_[k];
    const std::uint32_t* run = pose.v->runs_.data();
    const std::uint32_t* const fin = run + pose.v->runs_.size();
    const int bas = std::min(pose.y + pose.v->hauteur_, hauteur_);
    for (int ly = std::max(pose.y, 0); ly < bas && run < fin; ++ly) run = dessiner_ligne(pose, run, ly);
  }
  poses_.clear();
}

const std::uint32_t* Tampon::dessiner_ligne(const Pose& pose, const std::uint32_t* r, int ly) const {
  const Vignette& v = *pose.v;
  constexpr std::uint32_t kMasqueX = (1U << Vignette::kBitsX) - 1;
  constexpr std::uint32_t kMasqueY = (1U << Vignette::kBitsY) - 1;
  constexpr std::uint32_t kMasqueLongueur = (1U << Vignette::kBitsLongueur) - 1;
  const std::uint32_t* const fin_runs = v.runs_.data() + v.runs_.size();
  while (r < fin_runs) {
    const std::uint32_t entete = *r;
    const int ry = pose.y + static_cast<int>((entete >> Vignette::kBitsX) & kMasqueY);
    if (ry > ly) break;
    const int rx = static_cast<int>(entete & kMasqueX);
    const int longueur = static_cast<int>((entete >> (Vignette::kBitsX + Vignette::kBitsY)) & kMasqueLongueur);
    const bool opaque = (entete >> 31) != 0;
    const std::uint32_t* source = r + 1;
    r = source + (v.noire_ ? (longueur + 3) / 4 : longueur);
    if (ry < ly) continue;  // above the image
    int debut = pose.x + rx;
    const int fin = std::min(debut + longueur, largeur_);
    int saut = 0;  // pixels of the run left of the image
    if (debut < 0) {
      saut = -debut;
      debut = 0;
    }
    if (fin <= debut) continue;
    std::uint32_t* cible = pixels_ + ly * ligne_ + debut;
    const int n = fin - debut;
    if (v.noire_) {
      if (opaque) {
        std::fill_n(cible, n, 0xff000000U);
      } else {
        melanger_noir(cible, reinterpret_cast<const std::uint8_t*>(source) + saut, n, avx2_);
      }
    } else if (opaque) {
      std::memcpy(cible, source + saut, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
    } else {
      melanger(cible, source + saut, n, avx2_);
    }
  }
  return r;
}

IconesMarques::Entree& IconesMarques::entree(const std::string& fichier) {
  if (derniere_ != nullptr && fichier == dernier_nom_) return *derniere_;
  auto it = entrees_.find(fichier);
  if (it == entrees_.end()) {
    Entree e;
    e.image = charger_icone(fichier);
    e.droite = Vignette(e.image, -kTailleIcone / 2, -kTailleIcone / 2);
    it = entrees_.emplace(fichier, std::move(e)).first;
  }
  dernier_nom_ = fichier;
  derniere_ = &it->second;
  return it->second;
}

const QImage& IconesMarques::icone(const std::string& fichier) { return entree(fichier).image; }

const Vignette& IconesMarques::vignette(const std::string& fichier, int cap) {
  Entree& e = entree(fichier);
  if (cap < 0) return e.droite;
  cap %= 360;
  if (cap == 0) return e.droite;
  if (e.tournees.empty()) e.tournees.resize(360);
  Vignette& v = e.tournees[static_cast<std::size_t>(cap)];
  if (v.nulle()) {
    // Room for the icon's diagonal at any angle, same centre.
    constexpr int kCote = 24;
    QImage tournee(kCote, kCote, QImage::Format_ARGB32_Premultiplied);
    tournee.fill(Qt::transparent);
    QPainter q(&tournee);
    q.setRenderHint(QPainter::SmoothPixmapTransform, true);
    q.translate(kCote / 2, kCote / 2);
    q.rotate(cap);
    q.translate(-kTailleIcone / 2, -kTailleIcone / 2);
    q.drawImage(QPoint(0, 0), e.image);
    q.end();
    v = Vignette(tournee, -kCote / 2, -kCote / 2);
  }
  return v;
}

QImage IconesMarques::charger_icone(const std::string& fichier) const {
  std::string nom = fichier;
  std::filesystem::path chemin;
  if (!nom.empty() && nom.front() == '/') {
    chemin = nom;
  } else {
    if (!nom.empty() && nom.front() == '.') nom.erase(0, 1);
    chemin = platform::resolve_path(dossier_, nom);
  }
  QImage image(QString::fromStdString(chemin.string()));
  if (image.isNull()) {
    // A missing icon still shows where the mark is.
    image = QImage(kTailleIcone, kTailleIcone, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(QColor(0, 0, 0), 1));
    p.setBrush(QColor(255, 128, 0));
    p.drawEllipse(QRect(3, 3, 10, 10));
  } else {
    image = image.scaled(kTailleIcone, kTailleIcone).convertToFormat(QImage::Format_ARGB32);
    const QImage masque = image.createMaskFromColor(QColor(255, 255, 255).rgb(), Qt::MaskOutColor);
    image.setAlphaChannel(masque.convertToFormat(QImage::Format_Grayscale8));
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  return image;
}

namespace {

// Targets are the marks the AIS and radar decoders place on their layer.
bool est_cible(const MarqueCarte& m) {
  return m.calque == kCalqueCibles && m.route >= 0 &&
         (m.nom.starts_with("MMSI") || m.nom.starts_with("ARPA"));
}

}  // namespace

void dessiner_marques(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif,
                      IconesMarques& icones, NomsMarques& noms, PixelsMarques& pixels,
                      std::vector<MarqueDessinee>& dessinees) {
  dessinees.clear();
  noms.police(c.painter.font());
  pixels.vue(c.carte);
  Tampon tampon(c.painter, c.image);
  for (std::size_t i = 0; i < marques.size(); ++i) {
    const MarqueCarte& m = marques[i];
    const bool calque_coche = m.calque >= 1 && m.calque <= 10 && c.options.calques[static_cast<std::size_t>(m.calque - 1)];
    const bool actif = !wp_actif.empty() && m.nom == wp_actif;
    if (!calque_coche && !actif) continue;
    const PixelVue v = pixels.pixel(i, c.carte, m.position);
    if (!v.dans_vue && !actif) continue;
    if (!c.navire.nom.empty() && m.nom == c.navire.nom) continue;
    dessinees.push_back({v.x, v.y, m.nom.substr(0, kLongueurNom)});
    tampon.poser(icones.vignette(m.icone, est_cible(m) ? m.route : -1), v.x, v.y);
    if (m.calque != kCalqueCibles || m.nom == c.options.legende_ais) tampon.poser(noms.vignette(i, m.nom), v.x, v.y);
  }
  tampon.finir();
}

void PixelsMarques::vue(const t_carte& carte) {
  const Vue v{carte.nom,        carte.fichier,     carte.codage,   carte.largeur,     carte.hauteur,
              carte.offset_x,   carte.offset_y,    carte.vue_largeur, carte.vue_hauteur, carte.niveau_zoom,
              carte.corr_lat,   carte.corr_long,   carte.x_gauche, carte.x_droite,    carte.y_haut,
              carte.y_bas};
  gardes_ = carte.codage >= 0;
  if (!gardes_ || !(v == vue_)) {
    pixels_.clear();
    vue_ = v;
  }
}

PixelVue PixelsMarques::pixel(std::size_t rang, const t_carte& carte, const shared::t_position& position) {
  if (!gardes_) return carte.geo_vers_pixel(position, true);
  if (rang >= pixels_.size()) pixels_.resize(rang + 1);
  Pixel& p = pixels_[rang];
  if (!p.connu || p.position.latitude != position.latitude || p.position.longitude != position.longitude) {
    p = {position, carte.geo_vers_pixel(position, true), true};
  }
  return p.pixel;
}

void NomsMarques::police(const QFont& police) {
  // Cleared only here, between refreshes: the vignettes of a refresh are
  // stamped at its end.
  if (police != police_ || vignettes_.size() >= 5000) {  // another font, or names of marks long gone
    vignettes_.clear();
    rangs_.clear();
    police_ = police;
  }
}

const Vignette& NomsMarques::vignette(std::size_t rang, const std::string& nom) {
  // The marks come in the same order at every refresh: the name at the same
  // rank is checked before the table is searched.
  if (rang < rangs_.size() && rangs_[rang].vignette != nullptr && rangs_[rang].nom == nom) {
    return *rangs_[rang].vignette;
  }
  const Vignette& v = vignette(nom);
  if (rang >= rangs_.size()) rangs_.resize(rang + 1);
  rangs_[rang] = {nom, &v};
  return v;
}

const Vignette& NomsMarques::vignette(const std::string& nom) {
  auto it = vignettes_.find(nom);
  if (it != vignettes_.end()) return it->second;
  const QString t = QString::fromStdString(nom);
  const QFontMetrics fm(police_);
  QImage img(std::max(1, fm.horizontalAdvance(t) + 2), std::max(1, fm.height()),
             QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter q(&img);
    q.setFont(police_);
    q.setPen(QColor(0, 0, 0));
    q.drawText(QPoint(0, fm.ascent()), t);
  }
  return vignettes_.emplace(nom, Vignette(img, 8, -20)).first->second;
}

InfoWp dessiner_wp_actif(ContexteCalque& c, const std::vector<MarqueCarte>& marques, const std::string& wp_actif) {
  InfoWp info;
  if (wp_actif.empty() || !c.options.premier_onglet) return info;
  const MarqueCarte* wp = nullptr;
  for (const auto& m : marques) {
    if (m.nom == wp_actif) {
      wp = &m;
      break;
    }
  }
  if (wp == nullptr) return info;
  info.actif = true;
  info.position = wp->position;
  const PixelVue v = c.carte.geo_vers_pixel(wp->position, false);
  const int w = c.image.width();
  const int h = c.image.height();
  info.hors_ecran = v.x < 0 || v.y < 0 || v.x > w - 105 || v.y > h - 75;
  if (!c.navire.connu) return info;
  const DistanceCap dc = distance_et_cap(c.navire.position, wp->position, c.carte);
  info.distance = dc.distance;
  info.cap = dc.cap;
  if (std::abs(v.x) <= kBorne && std::abs(v.y) <= kBorne) {
    c.painter.save();
    c.painter.setPen(QPen(QColor(0, 0, 255), 2));
    ligne_orthodromique(c.carte, c.navire.position, wp->position, c.painter);
    c.painter.restore();
  }
  return info;
}

}  // namespace corvel::alvo::charts
