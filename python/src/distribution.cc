#include "distribution.h"

#include <pybind11/pybind11.h>

#include <vector>

#include "errors.h"
#include "language/builder.h"
#include "library_call.h"

namespace py = pybind11;

namespace quorv::python {

Distribution::Distribution(const std::string& spec) : spec_(spec) {
  std::vector<std::string> messages;
  {
    py::gil_scoped_release released;
    LibraryCall call;
    rv_ = DistributionFromText(spec);
    messages = call.Finish();
  }
  if (!rv_ || !rv_->Initialized) {
    rv_.reset();
    throw py::value_error(messages.empty() ? "Cannot build a distribution from: " + spec : JoinedLines(messages));
  }
  RaiseWarnings(messages);
}

}  // namespace quorv::python
