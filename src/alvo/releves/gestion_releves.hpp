#pragma once
// Keeping the readings table in shape: a ship's readings moved to an archive
// (with its logbook entries), the table thinned out, the table appended to an
// existing archive.
#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace corvel::alvo::releves {

// A refused or failed operation; its text is the message for the user.
class ErreurGestion : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The archive's logbook: "<archive>_journal.db" beside it.
std::filesystem::path journal_archive(const std::filesystem::path& archive);

// Copies ship `nom`'s readings of "bd/releves.db" into the new file
// `archive` and its logbook entries of "bd/journal.db" (when there is one)
// into journal_archive(archive), both through SQLite's backup so that rows
// still in the write-ahead log are kept. Each copy is checked to hold as
// many of the ship's rows as its source before the ship's readings are
// erased (`effacer`). Throws ErreurGestion ("Ce fichier existe déjà" when
// either file exists, or an empty source) with nothing created nor deleted.
// Returns the number of readings archived. The logbook itself is left to
// its owner.
int archiver(const std::filesystem::path& dossier, std::string_view nom, const std::filesystem::path& archive);

// Walks "bd/releves.db" from its first record and deletes each reading
// nearer than `espacement` nautical miles to the last one kept of the SAME
// ship; a ship's first reading is always kept. One transaction. Returns the
// number of readings deleted.
int purger(const std::filesystem::path& dossier, double espacement);

// Appends every record of "bd/releves.db" to the existing readings table
// `archive`, field by field, in one transaction: all of them or, on any
// failure (ErreurGestion), none. Returns the number of records added.
int ajouter_a_archive(const std::filesystem::path& dossier, const std::filesystem::path& archive);

}  // namespace corvel::alvo::releves
