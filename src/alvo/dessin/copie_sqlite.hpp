#pragma once
// A consistent copy of an SQLite file through SQLite's online backup: rows
// committed to the write-ahead log but not yet checkpointed are copied too,
// which a byte copy of the main file would miss.
#include <filesystem>
#include <functional>
#include <stdexcept>

namespace corvel::alvo::dessin {

class ErreurCopie : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Writes the contents of `source` into the new file `destination` (an
// existing one is replaced). Throws ErreurCopie; a partial destination is
// removed.
void copier_base(const std::filesystem::path& source, const std::filesystem::path& destination);

// `source` copied beside `destination`, the copy checked by `verifier`
// (which throws to refuse it), then renamed over the destination: the
// destination is either the old file or the whole checked copy, never a mix.
void remplacer_par_copie(const std::filesystem::path& source, const std::filesystem::path& destination,
                         const std::function<void(const std::filesystem::path&)>& verifier);

}  // namespace corvel::alvo::dessin
