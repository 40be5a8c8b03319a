#pragma once
// When to tell the main program that the reception buffer is full: once per
// filling. Posting on every packet while the buffer stays full would send
// hundreds of identical messages before the main program has had time to
// collect it once. The main program ignores a signal that comes within 3 s
// of its last read, so a buffer still full 4 s after the signal is signalled
// again: an ignored signal must not leave the buffer waiting for the 60 s
// timer.
#include <chrono>
#include <optional>

namespace corvel::centrale {

class SignalPlein {
 public:
  using Horloge = std::chrono::steady_clock;
  static constexpr std::chrono::seconds kRappel{4};

  // After an accepted packet, `plein` saying whether the buffer holds the
  // "Lignes" count: true when the signal is to be sent now. A buffer seen
  // below the count arms the signal again (the count may have been raised).
  bool apres_paquet(bool plein, Horloge::time_point maintenant = Horloge::now()) {
    if (!plein) {
      arme_ = true;
      return false;
    }
    if (!arme_ && !(envoye_ && maintenant - *envoye_ >= kRappel)) return false;
    arme_ = false;
    envoye_ = maintenant;
    return true;
  }
  // The buffer was collected or cleared: the next full buffer is a new
  // filling, even when what came in since the collection already fills it.
  void rearmer() { arme_ = true; }
  bool arme() const { return arme_; }

 private:
  bool arme_ = true;
  std::optional<Horloge::time_point> envoye_;
};

}  // namespace corvel::centrale
