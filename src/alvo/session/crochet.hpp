#pragma once
// The application's message hook: companion messages routed to the session
// or to the feature module that registered them, from the end of the main
// window's creation until its close begins. A handler that raises leaves it
// to the bus endpoint: the application's guard tells it to the session, the
// sender gets 0 and the program goes on.
#include <chrono>
#include <cstdint>
#include <functional>

#include "alvo/session/actions.hpp"
#include "alvo/session/boucle.hpp"
#include "alvo/noyau/registre.hpp"
#include "platform/bus_message.hpp"

namespace corvel::alvo::session {

class CrochetMessages {
 public:
  using Horloge = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds kGarde1131{3};

  CrochetMessages(BoucleSession& boucle, ActionsSession& actions, Horloge horloge = {},
                  const Registre* modules = nullptr);

  // Between the end of creation and the start of the close.
  void set_actif(bool actif) { actif_ = actif; }
  bool actif() const { return actif_; }

  // Time of the last instrument read (set at creation and by 1131).
  void set_derniere_lecture(std::chrono::steady_clock::time_point t) { derniere_lecture_ = t; }

  // Handles one message; returns 1 when it was acted on, 0 otherwise.
  std::int64_t traiter(const platform::BusMessage& m);

 private:
  const Registre* modules_;
  BoucleSession& boucle_;
  ActionsSession& actions_;
  Horloge horloge_;
  std::chrono::steady_clock::time_point derniere_lecture_;
  bool actif_ = false;
};

}  // namespace corvel::alvo::session
