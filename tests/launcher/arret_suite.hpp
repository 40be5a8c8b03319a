#pragma once
// Ends what a launch started in a test installation: alvo_exe closed as the
// user closes it, then the companions it started (centrale, repetiteurs),
// asked by the bus and killed when they stay.
#include <signal.h>

#include <string>

#include "attente.hpp"
#include "installation.hpp"
#include "platform/bus_client.hpp"
#include "platform/bus_message.hpp"
#include "programme.hpp"

namespace corvel::test {

inline void arreter_suite(const support::Installation& inst) {
  struct Programme {
    const char* titre;
    const char* nom;
  };
  for (const auto& [titre, nom] : {Programme{"alvo_exe", "alvo_exe"}, Programme{"Repetiteurs", "repetiteurs"},
                                   Programme{"centrale", "centrale"}}) {
    if (platform::find_window(titre)) platform::post_message(titre, platform::WM_CLOSE);
    const std::string t = titre;
    if (!support::attendre([&] { return !platform::find_window(t); }, 10000) ||
        support::pid_programme(nom, inst.donnees())) {
      if (auto pid = support::pid_programme(nom, inst.donnees())) {
        support::attendre([&] { return ::kill(*pid, 0) != 0; }, 3000);
        if (::kill(*pid, 0) == 0) ::kill(*pid, SIGKILL);
      }
    }
  }
}

}  // namespace corvel::test
