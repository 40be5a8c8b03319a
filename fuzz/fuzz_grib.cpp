// The GRIB importer's reading of a file in process: the frame checks of each
// message and ecCodes' decoding of what they let through. A refusal
// (ErreurGrib) is the expected end of damaged input, and so is one of
// ecCodes' own assertions (the importer decodes in a child process, whose
// abort on an assertion is a refusal); anything else is a fault.
#include <eccodes.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "grib/lecture_grib.hpp"

// ecCodes leaves the accessors of a message it gives up on half built (seen
// on a GRIB1 grid of unknown type). Its stacks, without frame pointers, show
// no more than the library: leaks allocated there are its own. The handles
// of this reader are owned by unique_ptr; ASan's memory errors are all kept.
extern "C" const char* __lsan_default_suppressions() { return "leak:libeccodes.so\n"; }

namespace {

struct AssertionEccodes {};

// Called where ecCodes would abort: unwinds back here through its frames
// (they carry unwind tables) instead.
[[noreturn]] void assertion_eccodes(const char*) { throw AssertionEccodes{}; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // ecCodes reports each damaged message on stderr: quiet, so runs stay fast.
  codes_context_set_logging_proc(codes_context_get_default(), [](const codes_context*, int, const char*) {});
  codes_set_codes_assertion_failed_proc(&assertion_eccodes);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)corvel::grib::lire_vent_10m(std::span<const unsigned char>(data, size), "fuzz.grib");
  } catch (const corvel::grib::ErreurGrib&) {
  } catch (const AssertionEccodes&) {
  }
  return 0;
}
