// The library's last resort after a numerical halt whose report hook
// returned is std::abort, which would end the R session. The package links
// with --wrap=abort, so that the library's calls of abort come here instead
// and end the call as any other halt does: an R error, the session kept.
#include "platform/exit_codes.h"
#include "platform/run_end.h"

extern "C" [[noreturn]] void __wrap_abort() { quorv::EndRun(quorv::kExitNumerical); }
