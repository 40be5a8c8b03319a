#include "alvo/navdata/calques.hpp"

namespace corvel::alvo::navdata {

namespace {
bool valide(int calque) { return calque >= kPremierCalque && calque <= kDernierCalque; }
}  // namespace

bool CalquesVisibles::visible(int calque) const { return valide(calque) && visibles_[calque - 1]; }

void CalquesVisibles::afficher(int calque, bool oui) {
  if (valide(calque)) visibles_[calque - 1] = oui;
}

}  // namespace corvel::alvo::navdata
