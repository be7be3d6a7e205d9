/*
 * Builds the specification with the GIL released and raises any Python error only after the GIL is
 * held again.
 */
#include "distribution.h"

#include <pybind11/pybind11.h>

#include <utility>

#include "errors.h"
#include "language/builder.h"
#include "library_call.h"

namespace py = pybind11;

namespace quorv::python {

Distribution::Distribution(const std::string& spec) : spec_(spec) {
  BuildResult built;
  CallOutcome outcome;
  {
    py::gil_scoped_release released;
    LibraryCall call(CallKind::kExclusive);
    call.Run([&] { built = BuildDistribution(spec); });
    outcome = call.Finish();
  }
  if (!built.Object) {
    // Trailing newlines go; a text left empty, as "\n" would be, gets the general message.
    std::string text = built.Refusal;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    throw py::value_error(text.empty() ? "Cannot build a distribution from: " + spec : text);
  }
  rv_ = std::move(built.Object);
  // If this throws, the already stored rv_ is destroyed with the unfinished object.
  RaiseOutcome(outcome);
}

}  // namespace quorv::python
