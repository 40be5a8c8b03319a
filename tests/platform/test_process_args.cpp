// Windows command-line splitting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/process_args.hpp"

namespace corvel::platform {
namespace {

struct SplitCase {
  const char* line;
  std::vector<std::string> expected;
};

class SplitCommandLine : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheArgumentsWindowsGives) {
  EXPECT_EQ(split_command_line(GetParam().line), GetParam().expected) << "line: " << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLine,
    ::testing::Values(
        SplitCase{"", {}},
        SplitCase{"centrale", {"centrale"}},
        // Runs of blanks are one separator; trailing blanks add nothing.
        SplitCase{"Centrale  71402563", {"Centrale", "71402563"}},
        SplitCase{"prog a\t\tb   ", {"prog", "a", "b"}},
        SplitCase{"prog a b c", {"prog", "a", "b", "c"}},
        // Quotes protect blanks and may sit inside an argument.
        SplitCase{"prog \"a b c\" d e", {"prog", "a b c", "d", "e"}},
        SplitCase{"prog d\"e f\"g h", {"prog", "de fg", "h"}},
        SplitCase{"prog \"\" x", {"prog", "", "x"}},
        SplitCase{"prog \"open ended", {"prog", "open ended"}},
        // Backslashes are plain unless they come before a quote.
        SplitCase{"prog C:\\dir\\file.txt", {"prog", "C:\\dir\\file.txt"}},
        SplitCase{"prog a\\\\\\b", {"prog", "a\\\\\\b"}},
        SplitCase{"prog \"ab\\\"c\" \"\\\\\" d", {"prog", "ab\"c", "\\", "d"}},
        SplitCase{"prog a\\\\\\\"b c d", {"prog", "a\\\"b", "c", "d"}},
        SplitCase{"prog a\\\\\\\\\"b c\" d e", {"prog", "a\\\\b c", "d", "e"}},
        SplitCase{"prog \"C:\\Program Files\\\\\" next", {"prog", "C:\\Program Files\\", "next"}},
        // A doubled quote inside quotes is a literal quote and ends the quoting.
        SplitCase{"prog \"a\"\"b c\"", {"prog", "a\"b", "c"}},
        SplitCase{"prog a\"b\"\" c d", {"prog", "ab\"", "c", "d"}},
        SplitCase{"prog \"\"\"quoted\"\"\"", {"prog", "\"quoted\""}},
        // The program name: quotes end it, backslashes are plain, no escapes.
        SplitCase{"\"C:\\Program Files\\alvo.exe\" -x", {"C:\\Program Files\\alvo.exe", "-x"}},
        SplitCase{"\"C:\\dir\\\" arg", {"C:\\dir\\", "arg"}},
        SplitCase{"a\\\"b c", {"a\\\"b", "c"}},
        SplitCase{"\"prog\"x y", {"prog", "x", "y"}},
        // A leading blank gives an empty program name, as on Windows.
        SplitCase{" prog a", {"", "prog", "a"}},
        // Text is passed through byte for byte (UTF-8).
        SplitCase{"repetiteurs \"Vevizode été\"", {"repetiteurs", "Vevizode été"}}));

}  // namespace
}  // namespace corvel::platform
