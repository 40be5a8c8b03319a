#pragma once
// Writes to table files that never hold the window thread for long: a write
// that cannot be made at once (another program holds the table, the disk is
// full, the file is damaged) is kept and tried again later, in order, while
// the program goes on. No Qt here: platform/qt/write_queue_qt.hpp drives the
// retries from a timer.
#include <cstddef>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table.hpp"

namespace corvel::platform {

// One change to one table file, applied inside one transaction: all or
// nothing, so a retry never half-writes. It may run more than once (each
// failed attempt is rolled back whole), so it must not depend on having run.
using TableChange = std::function<void(Table&)>;

class WriteQueue {
 public:
  struct Options {
    int try_ms = 100;   // how long a write waits for the table before it is queued
    int retry_ms = 20;  // how long each retry waits for it: retries run on the window thread too
  };

  // Two constructors for `Options o = {}`: a nested struct's member
  // initialisers cannot serve as a default argument inside its own class.
  WriteQueue();
  explicit WriteQueue(Options o);
  WriteQueue(const WriteQueue&) = delete;
  WriteQueue& operator=(const WriteQueue&) = delete;

  // Applies `change` to the table `file` now, unless something is already
  // queued for that file (order is kept per file) or the table cannot be had
  // within try_ms or the change fails for a reason that waiting can cure
  // (locked, disk full, damaged, missing, read-only, I/O): then the change is
  // queued. `what` names the write for the user in French ("la marque MOB").
  // Returns true when stored now.
  // A TableError that no wait can cure (key violation, unknown field, the
  // change's own TableFault::Other) is thrown at once when the change was
  // tried now, as any exception other than TableError from the change:
  // retrying it would only hold back the file's later writes.
  bool write(const std::filesystem::path& file, TableChange change, std::string what);
  // Same, creating the file from `schema` when missing.
  bool write(const std::filesystem::path& file, const TableSchema& schema, TableChange change, std::string what);

  // Tries the queued writes again, in order per file; stops at a file's
  // first failure that waiting can cure (the other files go on). A queued
  // write that fails otherwise is dropped and told through on_failed.
  // Returns how many landed. Never throws; a call from inside a callback or
  // a change (a nested event loop) does nothing.
  std::size_t retry();

  std::size_t pending() const { return queue_.size(); }
  // The `what` of each queued write, in queue order.
  std::vector<std::string> pending_descriptions() const;

  // Told once when a write first has to wait (and again after the queue
  // emptied and a new wait began), with a French message naming the write
  // and the reason; and once when all queued writes are stored.
  std::function<void(const std::string&)> on_delayed;
  std::function<void(const std::string&)> on_drained;
  // Told when a queued write is given up (its retry failed in a way no wait
  // can cure), with a French message naming it and why.
  std::function<void(const std::string&)> on_failed;

  // Called each time a write is queued, so that whoever drives retry()
  // starts doing so (WriteQueueQt sets it: leave it to the wrapper).
  void set_wakeup(std::function<void()> wakeup) { wakeup_ = std::move(wakeup); }

  // Whether a write that failed with this fault is kept for a retry.
  static bool waits_out(TableFault fault);

 private:
  struct Entry {
    std::filesystem::path file;  // as given, for opening
    std::filesystem::path key;   // absolute and normal, for "the same file"
    std::optional<TableSchema> schema;
    TableChange change;
    std::string what;
  };

  bool submit(Entry e);
  // One attempt, rolled back whole on failure; busy_ms bounds the wait for the lock.
  void apply(const Entry& e, int busy_ms) const;
  bool queued_for(const std::filesystem::path& key) const;
  void enqueue(Entry e, const TableError* reason);
  void tell(const std::function<void(const std::string&)>& to, const std::string& message);

  Options options_;
  std::deque<Entry> queue_;
  std::vector<std::string> landed_;  // what landed late since the queue last emptied
  std::size_t landed_count_ = 0;
  bool told_ = false;                // on_delayed was called for the present wait
  bool retrying_ = false;
  std::function<void()> wakeup_;
};

}  // namespace corvel::platform
