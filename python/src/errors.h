// The module's exceptions and warnings: the library's messages as Python
// warnings, and a run-ending problem of the engine as the exception its
// exit code stands for, with the CLI's text.
#pragma once

#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "driver/engine_api.h"

namespace quorv::python {

/// Creates quorv.QuorvWarning, quorv.CorrelationError, quorv.SearchStoppedError
/// and quorv.NumericalError in the module.
void RegisterErrors(pybind11::module_& module);

/// Each message as a quorv.QuorvWarning (an error when the warning filters say so).
void RaiseWarnings(const std::vector<std::string>& messages);

/// Raises the status's warnings, then its problem when it has one. A stopped
/// search carries its closest evaluation as `controller` and `correlation`.
void RaiseStatus(const duxel::EngineStatus& status, double controller = 0, double correlation = 0);

/// The messages of a text joined into one, a line each.
std::string JoinedLines(const std::vector<std::string>& lines);

}  // namespace quorv::python
