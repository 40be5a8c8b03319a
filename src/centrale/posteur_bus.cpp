#include "centrale/posteur_bus.hpp"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/bus_client.hpp"

namespace corvel::centrale {

namespace {

bool poster_sur_le_bus(const std::string& titre, std::uint32_t msg) {
  try {
    return platform::post_message(titre, msg);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "centrale: message %u à %s non posté : %s\n", static_cast<unsigned>(msg), titre.c_str(),
                 e.what());
    std::fflush(stderr);
    return false;
  }
}

}  // namespace

PosteurBus::PosteurBus() : PosteurBus(poster_sur_le_bus) {}

PosteurBus::PosteurBus(Envoi envoi)
    : envoi_(std::move(envoi)), worker_([this](std::stop_token stop) { boucle(std::move(stop)); }) {}

PosteurBus::~PosteurBus() {
  {
    const std::lock_guard lock(mutex_);
    file_.clear();
  }
  worker_.request_stop();  // the jthread wakes the wait and is joined here
}

void PosteurBus::poster(std::string titre, std::uint32_t msg) {
  {
    const std::lock_guard lock(mutex_);
    const bool deja = std::any_of(file_.begin(), file_.end(),
                                  [&](const Poste& p) { return p.msg == msg && p.titre == titre; });
    if (deja) return;
    file_.push_back({std::move(titre), msg});
  }
  reveil_.notify_one();
}

std::uint64_t PosteurBus::livres() const {
  const std::lock_guard lock(mutex_);
  return livres_;
}

std::uint64_t PosteurBus::perdus() const {
  const std::lock_guard lock(mutex_);
  return perdus_;
}

void PosteurBus::boucle(std::stop_token stop) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (!reveil_.wait(lock, stop, [&] { return !file_.empty(); })) return;
    Poste poste = std::move(file_.front());
    file_.pop_front();
    lock.unlock();
    bool livre = false;
    try {
      livre = envoi_(poste.titre, poste.msg);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "centrale: %s\n", e.what());
      std::fflush(stderr);
    }
    lock.lock();
    ++(livre ? livres_ : perdus_);
  }
}

}  // namespace corvel::centrale
