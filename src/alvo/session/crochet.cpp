#include "alvo/session/crochet.hpp"

#include <cmath>

#include "shared/rounding.hpp"

namespace corvel::alvo::session {

namespace {
// A window narrower than this, or wider than any screen, is not a layout.
constexpr std::int64_t kLargeurMini = 100;
constexpr std::int64_t kLargeurMaxi = 100000;
}  // namespace

CrochetMessages::CrochetMessages(BoucleSession& boucle, ActionsSession& actions, Horloge horloge)
    : boucle_(boucle), actions_(actions), horloge_(std::move(horloge)) {
  if (!horloge_) horloge_ = [] { return std::chrono::steady_clock::now(); };
  derniere_lecture_ = horloge_();
}

std::int64_t CrochetMessages::traiter(const platform::BusMessage& m) {
  if (!actif_) return 0;
  switch (m.msg) {
    case 1124:
      if (m.lparam < kLargeurMini || m.lparam > kLargeurMaxi) return 0;
      actions_.disposition(static_cast<int>(m.lparam), m.wparam == 1);
      return 1;
    case 1125:
      actions_.charger_carte_txt();
      return 1;
    case 1126:
      if (m.lparam != 0) return 0;
      actions_.ouvrir_ports();
      return 1;
    case 1127:
      actions_.position_journal();
      return 1;
    case 1128:
      actions_.changement_navire();
      return 1;
    case 1129:
      actions_.redessiner();
      return 1;
    case 1130:
      actions_.appel_navire();
      return 1;
    case 1131: {
      const auto maintenant = horloge_();
      const auto ecoule = maintenant - derniere_lecture_;
      if (ecoule <= kGarde1131) return 0;
      derniere_lecture_ = maintenant;
      const double s = std::chrono::duration<double>(ecoule).count();
      actions_.afficher_delai_lecture(static_cast<int>(shared::round_half_even_int(s)));
      boucle_.tick_lecture_gps();
      return 1;
    }
    case 1226:
      actions_.rafraichir_journal();
      return 1;
    case 1324:
      actions_.redessiner_grib();
      return 1;
    case 1325:
      if (m.wparam < 1 || m.wparam > 3) return 0;
      actions_.valeur_navire(static_cast<int>(m.wparam), static_cast<double>(m.lparam) / 100.0);
      return 1;
    case 1326:
      if (boucle_.mode() == Mode::Flotte) {
        boucle_.timer_lecture_gps.stop();
        boucle_.tick_lecture_gps();
        actions_.releve();
      } else {
        actions_.supprimer_texte_gsm();
      }
      return 1;
    case 1327:
      // The I/O box has four alarm inputs.
      if (m.wparam < 1 || m.wparam > 4) return 0;
      actions_.alarme(static_cast<int>(m.wparam) + (m.lparam != 0 ? 17 : 21));
      actions_.annoncer_alarme_repetiteurs();
      return 1;
    default:
      return 0;
  }
}

}  // namespace corvel::alvo::session
