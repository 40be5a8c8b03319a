#pragma once
// What the help menu hands to the desktop's opener. The opener (xdg-open)
// would follow any scheme it knows and run what a desktop entry says, so
// only web pages and documents that exist go through.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace corvel::alvo::aide {

class CibleRefusee : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The one argument to give the opener for `valeur` (blanks around it
// ignored): an http or https address with a host, returned encoded; or an
// existing regular file, named absolutely or below `dossier` (found without
// case, "\" or "/" separators), returned as an absolute path. Any other
// scheme, an address without a host or with blanks or control characters,
// and a missing file throw CibleRefusee with a message for the user.
std::string cible_document(std::string_view valeur, const std::filesystem::path& dossier);

}  // namespace corvel::alvo::aide
