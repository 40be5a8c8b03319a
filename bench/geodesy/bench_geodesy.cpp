// Conversions per second of the geodesy engine beside PROJ's proj_trans on the
// same points in the same run: Lambert 93, UTM (zoned multiple) and the
// NTF -> RGF93 IGN grid shift. Prints both rates and the engine/PROJ ratio.
#include <benchmark/benchmark.h>
#include <proj.h>

#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/donnee.hpp"
#include "geodesy/outils.hpp"

namespace {

using namespace corvel::geodesy;

constexpr int kPoints = 1000;

struct Point {
  double phi, lambda;  // radians
};

std::vector<Point> Points(double lat0, double lat1, double lon0, double lon1) {
  std::vector<Point> r;
  for (int i = 0; i < kPoints; ++i) {
    const double u = (i % 37) / 36.0, v = (i / 37) / 27.0;
    r.push_back({(lat0 + (lat1 - lat0) * u) * kDegVersRad, (lon0 + (lon1 - lon0) * v) * kDegVersRad});
  }
  return r;
}

const std::string kGrille = CORVEL_SHARED_DATA "/geodesy/gr3df97a.txt";

TDonnees& Magasin() {
  static TDonnees d;
  static const bool lu = [] {
    std::istringstream in(Utf8VersCp1252(
        "Datum=RGF93 r \"GRS 80\" 0 0 0\n"
        "Ellipsoide=C c 6378249,2 0,08248325676\n"
        "Datum=NTF n C -168 -60 320 \"" + kGrille + "\"\n"
        "Projection \"Lambert Conique Sécant\"=L93 l RGF93 700000 6600000 3° 46°30' 44° 49°\n"
        "Multiple \"Transverse Mercator Multiple\"=UTM u WGS84 0,9996 500000 0 10000000 -177° 6°\n"));
    d.Charger(in);
    return true;
  }();
  (void)lu;
  return d;
}

class Proj {
 public:
  explicit Proj(const char* def) : ctx_(proj_context_create()) {
    const char* chemins[] = {CORVEL_SHARED_DATA "/geodesy", "/usr/share/proj"};
    proj_context_set_search_paths(ctx_, 2, chemins);
    pj_ = proj_create(ctx_, def);
  }
  ~Proj() {
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  PJ* operator*() const { return pj_; }

 private:
  PJ_CONTEXT* ctx_;
  PJ* pj_;
};

const auto kFrance = Points(42, 51, -4.5, 8);
const auto kZone31 = Points(-60, 70, 0.5, 5.5);
const auto kGrillePoints = Points(43.9, 44.0, 4.95, 5.05);  // inside PROJ's subset of the grid

void Engine_Lambert93(benchmark::State& s) {
  TProjection* p = Magasin().TrouverProjection("L93");
  for (auto _ : s) {
    for (const auto& pt : kFrance) {
      double e, n;
      p->VersProjection(pt.phi, pt.lambda, e, n);
      benchmark::DoNotOptimize(e);
      benchmark::DoNotOptimize(n);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

void Proj_Lambert93(benchmark::State& s) {
  Proj p("+proj=lcc +lat_1=44 +lat_2=49 +lat_0=46.5 +lon_0=3 +x_0=700000 +y_0=6600000 +ellps=GRS80");
  for (auto _ : s) {
    for (const auto& pt : kFrance) {
      PJ_COORD c = proj_trans(*p, PJ_FWD, proj_coord(pt.lambda, pt.phi, 0, 0));
      benchmark::DoNotOptimize(c);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

void Engine_Utm(benchmark::State& s) {
  TMultiple* m = Magasin().TrouverMultiple("UTM");
  for (auto _ : s) {
    for (const auto& pt : kZone31) {
      double e, n;
      int z;
      m->VersProjection(pt.phi, pt.lambda, 0, z, e, n);
      benchmark::DoNotOptimize(e);
      benchmark::DoNotOptimize(n);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

void Proj_Utm(benchmark::State& s) {
  Proj p("+proj=utm +zone=31 +ellps=GRS80");
  for (auto _ : s) {
    for (const auto& pt : kZone31) {
      PJ_COORD c = proj_trans(*p, PJ_FWD, proj_coord(pt.lambda, pt.phi, 0, 0));
      benchmark::DoNotOptimize(c);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

void Engine_GrilleNtf(benchmark::State& s) {
  const TDatum* ntf = Magasin().TrouverDatum("NTF");
  const TDatum* wgs = Magasin().TrouverDatum("WGS84");
  for (auto _ : s) {
    for (const auto& pt : kGrillePoints) {
      double phi, lambda;
      wgs->DepuisPivot(false, ntf->VersPivot(false, pt.phi, pt.lambda), phi, lambda);
      benchmark::DoNotOptimize(phi);
      benchmark::DoNotOptimize(lambda);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

void Proj_GrilleNtf(benchmark::State& s) {
  Proj p("+proj=pipeline +step +proj=cart +ellps=clrk80ign "
         "+step +proj=xyzgridshift +grids=proj-9.1.1-subset_of_gr3df97a.tif +grid_ref=output_crs +ellps=GRS80 "
         "+step +inv +proj=cart +ellps=GRS80");
  for (auto _ : s) {
    for (const auto& pt : kGrillePoints) {
      PJ_COORD c = proj_trans(*p, PJ_FWD, proj_coord(pt.lambda, pt.phi, 0, 0));
      benchmark::DoNotOptimize(c);
    }
  }
  s.SetItemsProcessed(s.iterations() * kPoints);
}

BENCHMARK(Engine_Lambert93);
BENCHMARK(Proj_Lambert93);
BENCHMARK(Engine_Utm);
BENCHMARK(Proj_Utm);
BENCHMARK(Engine_GrilleNtf);
BENCHMARK(Proj_GrilleNtf);

// Keeps each run's rate to print the engine/PROJ ratios at the end.
class Rapport : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      const auto it = r.counters.find("items_per_second");
      if (it != r.counters.end()) taux[r.benchmark_name()] = it->second.value;
    }
  }
  std::map<std::string, double> taux;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Rapport rapport;
  benchmark::RunSpecifiedBenchmarks(&rapport);
  std::printf("\n%-12s %18s %18s %8s\n", "conversion", "engine (conv/s)", "PROJ (conv/s)", "ratio");
  for (const char* nom : {"Lambert93", "Utm", "GrilleNtf"}) {
    const auto e = rapport.taux.find(std::string("Engine_") + nom);
    const auto p = rapport.taux.find(std::string("Proj_") + nom);
    if (e == rapport.taux.end() || p == rapport.taux.end()) continue;
    std::printf("%-12s %18.0f %18.0f %8.2f\n", nom, e->second, p->second, e->second / p->second);
  }
  benchmark::Shutdown();
  return 0;
}
