#pragma once
// Bus posts made away from the window's thread. A post connects to the
// receiver's endpoint and may wait (about a second for the connection and as
// much for the write) when the receiver is stalled and its queue is full;
// the window must go on reading its ports meanwhile. Posts are made in the
// order they were asked for, by one worker thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace corvel::centrale {

class PosteurBus {
 public:
  // Makes one post; false when it was not delivered. Runs on the worker.
  using Envoi = std::function<bool(const std::string& titre, std::uint32_t msg)>;

  // Posts through the bus client; its errors go to standard error.
  PosteurBus();
  explicit PosteurBus(Envoi envoi);
  // Drops the posts not yet started and waits for the one under way.
  ~PosteurBus();
  PosteurBus(const PosteurBus&) = delete;
  PosteurBus& operator=(const PosteurBus&) = delete;

  // Queues the post and returns at once. The same message to the same title
  // is not queued twice: a receiver that is slow to answer gets it once.
  void poster(std::string titre, std::uint32_t msg);

  // Posts delivered, and posts that could not be delivered, so far.
  std::uint64_t livres() const;
  std::uint64_t perdus() const;

 private:
  struct Poste {
    std::string titre;
    std::uint32_t msg;
  };
  void boucle(std::stop_token stop);

  Envoi envoi_;
  mutable std::mutex mutex_;
  std::condition_variable_any reveil_;
  std::deque<Poste> file_;
  std::uint64_t livres_ = 0;
  std::uint64_t perdus_ = 0;
  std::jthread worker_;  // last: started once the rest is ready, stopped first
};

}  // namespace corvel::centrale
