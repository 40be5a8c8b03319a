#pragma once
// The logbook erase as a handshake with the repeaters, which keep the table
// open in their log window: the erase is asked for (1226 to "Repetiteurs")
// and done only when their 1226 answers. Any program may post 1226 to the
// main window, so an answer nobody asked for erases nothing: it only shows
// the table again.
#include <functional>
#include <utility>

namespace corvel::alvo::journal {

class EffacementJournal {
 public:
  struct Actions {
    std::function<bool()> repetiteurs_presents;
    std::function<void()> demander;    // post 1226 (0, 0) to "Repetiteurs"
    std::function<void()> effacer;     // close the view, erase, fresh entry
    std::function<void()> rafraichir;  // read the table again in the window
  };

  explicit EffacementJournal(Actions a) : a_(std::move(a)) {}

  // The user confirmed "Effacer". With the repeaters running: ask them (again
  // when already asked) and wait; without them: erase now.
  void demande();
  // 1226 received from the repeaters.
  void reponse();
  bool en_attente() const { return attente_; }

 private:
  Actions a_;
  bool attente_ = false;
};

}  // namespace corvel::alvo::journal
