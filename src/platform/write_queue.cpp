#include "platform/write_queue.hpp"

#include <algorithm>
#include <exception>
#include <system_error>
#include <utility>

namespace corvel::platform {

namespace fs = std::filesystem;

namespace {

// The drained message lists this many writes, then counts the others.
constexpr std::size_t kListedWrites = 5;

fs::path key_of(const fs::path& file) {
  std::error_code ec;
  fs::path p = fs::absolute(file, ec);
  return (ec ? file : p).lexically_normal();
}

std::string reason(const TableError& e, const fs::path& file) {
  const std::string name = "« " + file.filename().string() + " »";
  switch (e.fault()) {
    case TableFault::Locked: return "table " + name + " utilisée par un autre programme";
    case TableFault::DiskFull: return "disque plein, table " + name;
    case TableFault::NotATable:
    case TableFault::Damaged: return "table " + name + " endommagée";
    case TableFault::Missing: return "table " + name + " introuvable";
    case TableFault::ReadOnly: return "table " + name + " en lecture seule";
    case TableFault::Io: return "erreur d'écriture sur le disque, table " + name;
    case TableFault::Other:
    case TableFault::Key: break;
  }
  return e.what();
}

std::string listed(const std::vector<std::string>& whats, std::size_t count) {
  std::string out;
  const std::size_t shown = std::min(whats.size(), kListedWrites);
  for (std::size_t i = 0; i < shown; ++i) out += (i ? ", " : "") + whats[i];
  if (count > shown) out += " et " + std::to_string(count - shown) + (count - shown > 1 ? " autres" : " autre");
  return out;
}

}  // namespace

WriteQueue::WriteQueue() : WriteQueue(Options{}) {}
WriteQueue::WriteQueue(Options o) : options_(o) {}

bool WriteQueue::waits_out(TableFault fault) {
  switch (fault) {
    case TableFault::Missing:
    case TableFault::Locked:
    case TableFault::NotATable:
    case TableFault::Damaged:
    case TableFault::ReadOnly:
    case TableFault::DiskFull:
    case TableFault::Io: return true;
    case TableFault::Other:
    case TableFault::Key: return false;
  }
  return false;
}

bool WriteQueue::write(const fs::path& file, TableChange change, std::string what) {
  return submit({file, key_of(file), std::nullopt, std::move(change), std::move(what)});
}

bool WriteQueue::write(const fs::path& file, const TableSchema& schema, TableChange change, std::string what) {
  return submit({file, key_of(file), schema, std::move(change), std::move(what)});
}

bool WriteQueue::submit(Entry e) {
  // A later write to a file must not overtake an earlier one: the earlier
  // ones get their chance first (the table may be free again by now).
  if (queued_for(e.key)) retry();
  if (queued_for(e.key)) {
    enqueue(std::move(e), nullptr);
    return false;
  }
  try {
    apply(e, options_.try_ms);
    return true;
  } catch (const TableError& err) {
    if (!waits_out(err.fault())) throw;
    enqueue(std::move(e), &err);
    return false;
  }
}

void WriteQueue::apply(const Entry& e, int busy_ms) const {
  Table t = e.schema ? Table::open_or_create(e.file, *e.schema, busy_ms) : Table::open(e.file, busy_ms);
  TableTransaction tx(t);
  e.change(t);
  tx.commit();
}

bool WriteQueue::queued_for(const fs::path& key) const {
  return std::any_of(queue_.begin(), queue_.end(), [&](const Entry& q) { return q.key == key; });
}

void WriteQueue::enqueue(Entry e, const TableError* why) {
  std::string message;
  if (!told_) {
    told_ = true;
    message = "Enregistrement différé : " + e.what + " (" +
              (why ? reason(*why, e.file) : "table « " + e.file.filename().string() + " » occupée") +
              "). Il sera fait dès que possible.";
  }
  queue_.push_back(std::move(e));
  if (wakeup_) wakeup_();
  if (!message.empty()) tell(on_delayed, message);
}

void WriteQueue::tell(const std::function<void(const std::string&)>& to, const std::string& message) {
  if (to) to(message);
}

std::size_t WriteQueue::retry() {
  if (retrying_ || queue_.empty()) return 0;
  retrying_ = true;
  std::size_t landed = 0;
  std::vector<std::string> failures;
  std::vector<fs::path> held;  // files whose first write still waits
  // Index-based: a change or a callback may queue more writes meanwhile.
  for (std::size_t i = 0; i < queue_.size();) {
    if (std::find(held.begin(), held.end(), queue_[i].key) != held.end()) {
      ++i;
      continue;
    }
    const Entry& e = queue_[i];
    std::optional<std::string> given_up;  // why the write is dropped
    try {
      apply(e, options_.retry_ms);
    } catch (const TableError& err) {
      if (waits_out(err.fault())) {
        held.push_back(e.key);
        ++i;
        continue;
      }
      given_up = err.what();
    } catch (const std::exception& err) {
      given_up = err.what();
    } catch (...) {
      given_up = "erreur inconnue";
    }
    if (!given_up) {
      ++landed;
      ++landed_count_;
      if (landed_.size() < kListedWrites) landed_.push_back(e.what);
    } else {
      failures.push_back("Enregistrement abandonné : " + e.what + " (" + *given_up + ").");
    }
    queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  retrying_ = false;
  for (const auto& f : failures) tell(on_failed, f);
  if (queue_.empty() && told_) {
    told_ = false;
    std::string message;
    if (landed_count_ > 0)
      message = std::string(landed_count_ > 1 ? "Enregistrements différés faits : " : "Enregistrement différé fait : ") +
                listed(landed_, landed_count_) + ".";
    else
      message = "Plus aucun enregistrement en attente.";
    landed_.clear();
    landed_count_ = 0;
    tell(on_drained, message);
  }
  return landed;
}

std::vector<std::string> WriteQueue::pending_descriptions() const {
  std::vector<std::string> out;
  out.reserve(queue_.size());
  for (const auto& e : queue_) out.push_back(e.what);
  return out;
}

}  // namespace corvel::platform
