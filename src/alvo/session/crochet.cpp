#include "alvo/session/crochet.hpp"

#include <cmath>

#include "shared/rounding.hpp"

namespace corvel::alvo::session {

namespace {
// A window narrower than this, or wider than any screen, is not a layout.
constexpr std::int64_t kLargeurMini = 100;
constexpr std::int64_t kLargeurMaxi = 100000;
}  // namespace

CrochetMessages::CrochetMessages(BoucleSession& boucle, ActionsSession& actions, Horloge horloge,
                                 const Registre* modules)
    : modules_(modules), boucle_(boucle), actions_(actions), horloge_(std::move(horloge)) {
  if (!horloge_) horloge_ = [] { return std::chrono::steady_clock::now(); };
  derniere_lecture_ = horloge_();
}

std::int64_t CrochetMessages::traiter(const platform::BusMessage& m) {
  namespace v = contrats::vers_alvo;
  if (!actif_) return 0;
  switch (m.msg) {
    case v::kDisposition:
      if (m.lparam < kLargeurMini || m.lparam > kLargeurMaxi) return 0;
      actions_.disposition(static_cast<int>(m.lparam), m.wparam == 1);
      return 1;
    case v::kOuvrirPorts:
      if (m.lparam != 0) return 0;
      actions_.ouvrir_ports();
      return 1;
    case v::kChangementNavire:
      actions_.changement_navire();
      return 1;
    case v::kAppelNavire:
      actions_.appel_navire();
      return 1;
    case v::kTamponPlein: {
      const auto maintenant = horloge_();
      const auto ecoule = maintenant - derniere_lecture_;
      if (ecoule <= kGarde1131) return 0;
      derniere_lecture_ = maintenant;
      const double s = std::chrono::duration<double>(ecoule).count();
      actions_.afficher_delai_lecture(static_cast<int>(shared::round_half_even_int(s)));
      boucle_.tick_lecture_gps();
      return 1;
    }
    case v::kRedessinerGrib:
      actions_.redessiner_grib();
      return 1;
    case v::kReleve:
      if (boucle_.mode() == Mode::Flotte) {
        boucle_.timer_lecture_gps.stop();
        boucle_.tick_lecture_gps();
        actions_.releve();
      } else {
        actions_.supprimer_texte_gsm();
      }
      return 1;
    default:
      return modules_ ? modules_->traiter(m) : 0;
  }
}

}  // namespace corvel::alvo::session
