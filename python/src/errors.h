// The module's exceptions and warnings: the library's messages as Python
// warnings, and a problem that ends a CLI run as the exception its exit code
// stands for, with the CLI's text.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "driver/engine_api.h"
#include "library_call.h"

namespace quorv::python {

/// Creates quorv.QuorvWarning, quorv.CorrelationError, quorv.SearchStoppedError
/// and quorv.NumericalError in the module.
void RegisterErrors(pybind11::module_& module);

/// The closest evaluation of a search that stopped, carried by its exception.
struct Closest {
  double Controller = 0, Correlation = 0;
};

/// Raises the call's lines as quorv.QuorvWarning (an error when the warning
/// filters say so), then, when the call or the engine's status (if given)
/// ended as a run would, the exception of its exit code. The diagnostic
/// lines then belong to the exception's text, before the halt's own lines.
void RaiseOutcome(const CallOutcome& outcome, const duxel::EngineStatus* status = nullptr, Closest closest = {});

}  // namespace quorv::python
