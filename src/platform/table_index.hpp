#pragma once
// Indexes of a table file. A filter on a field without an index reads every
// row of the table, whatever few it shows; the programs that filter a large
// table on one field give it an index once.
#include <filesystem>
#include <string>
#include <vector>

namespace corvel::platform {

// Gives the file's table an index on `fields`, in that order, unless an
// index already starts with them. Throws TableError when the file is not a
// table file, a field is unknown, or the table stays locked past the busy
// timeout; the table is unchanged then.
void ensure_index(const std::filesystem::path& file, const std::vector<std::string>& fields);

}  // namespace corvel::platform
