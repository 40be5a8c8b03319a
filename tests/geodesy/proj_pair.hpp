#pragma once
// The PROJ peer for agreement tests: one context and one operation, released
// together.
#include <proj.h>

#include <string>

namespace corvel::geodesy::test {

class PaireProj {
 public:
  explicit PaireProj(const std::string& definition) : ctx_(proj_context_create()) {
    const char* chemins[] = {CORVEL_SHARED_DATA "/geodesy", "/usr/share/proj"};
    proj_context_set_search_paths(ctx_, 2, chemins);
    pj_ = proj_create(ctx_, definition.c_str());
  }
  ~PaireProj() {
    if (pj_) proj_destroy(pj_);
    proj_context_destroy(ctx_);
  }
  PaireProj(const PaireProj&) = delete;
  PaireProj& operator=(const PaireProj&) = delete;

  bool Valide() const { return pj_ != nullptr; }
  // Angles in radians for "+proj=" operations.
  PJ_COORD Avant(double a, double b, double c = 0) const { return proj_trans(pj_, PJ_FWD, proj_coord(a, b, c, 0)); }
  PJ_COORD Arriere(double a, double b, double c = 0) const {
    return proj_trans(pj_, PJ_INV, proj_coord(a, b, c, 0));
  }
  PJ* Operation() const { return pj_; }

 private:
  PJ_CONTEXT* ctx_;
  PJ* pj_ = nullptr;
};

}  // namespace corvel::geodesy::test
