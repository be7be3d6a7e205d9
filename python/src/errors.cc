/*
 * Turns what a finished library call left behind into Python warnings and exceptions.
 * RegisterErrors must run at import, since it fills the one shared set of classes that the raising
 * code reads. RaiseOutcome then sends the call's lines out as warnings or gathers them into a
 * text, and throws the class matched to the exit code. The caller must hold the GIL, because these
 * steps create Python objects.
 */
#include "errors.h"

#include <Python.h>

#include <sstream>

#include "platform/exit_codes.h"

namespace py = pybind11;

namespace quorv::python {
namespace {

/// The module's classes, created once at import. Kept for the life of the
/// process and never destroyed: the interpreter is gone by the time static
/// destructors would run.
struct ErrorClasses {
  py::object warning, correlation, searchStopped, numerical;
};

ErrorClasses& Classes() {
  static ErrorClasses* classes = new ErrorClasses;
  return *classes;
}

py::object NewClass(py::module_& module, const char* name, PyObject* base, const char* doc) {
  const std::string qualified = std::string("quorv.") + name;
  py::object cls = py::reinterpret_steal<py::object>(PyErr_NewExceptionWithDoc(qualified.c_str(), doc, base, nullptr));
  module.attr(name) = cls;
  return cls;
}

// The instance itself becomes the pending error, so the attributes added to it reach the caller's
// `except` clause. error_already_set then picks that pending error up and carries it through the
// C++ frames.
[[noreturn]] void Raise(const py::object& cls, const std::string& text, const Closest* closest = nullptr) {
  py::object error = cls(text);
  if (closest) {
    error.attr("controller") = closest->Controller;
    error.attr("correlation") = closest->Correlation;
  }
  PyErr_SetObject(cls.ptr(), error.ptr());
  throw py::error_already_set();
}

py::object Builtin(PyObject* cls) { return py::reinterpret_borrow<py::object>(cls); }

void Warn(const std::string& message) {
  // A negative result means a warning filter made the warning an exception, which is already
  // pending and has to be thrown on.
  if (PyErr_WarnEx(Classes().warning.ptr(), message.c_str(), 2) < 0) throw py::error_already_set();
}

}  // namespace

void RegisterErrors(py::module_& module) {
  ErrorClasses& c = Classes();
  c.warning = NewClass(module, "QuorvWarning", PyExc_UserWarning, "A warning of the library.");
  c.correlation = NewClass(module, "CorrelationError", PyExc_ValueError,
                           "The correlation asked for cannot be had: not attainable, undefined, or an infeasible matrix.");
  c.searchStopped = NewClass(module, "SearchStoppedError", PyExc_RuntimeError,
                             "The search stopped short of its tolerance; `controller` and `correlation` hold its closest "
                             "evaluation.");
  c.numerical = NewClass(module, "NumericalError", PyExc_ArithmeticError, "A numerical step cannot continue.");
}

void RaiseOutcome(const CallOutcome& outcome, const duxel::EngineStatus* status, Closest closest) {
  // The call's own code wins over the engine's: 0 with a status of 3 gives 3, but 2 with 3 gives
  // 2.
  const int exitCode = outcome.ExitCode != 0 ? outcome.ExitCode : status ? status->ExitCode : 0;
  std::string text;
  for (const CallLine& line : outcome.Lines) {
    // A successful call has no exception to carry its diagnostic lines, so they become warnings
    // too.
    if (line.Warning || exitCode == 0) {
      Warn(line.Text);
    } else {
      text += line.Text + '\n';
    }
  }
  // Lines the driver wrote itself (its halts) come back in the engine's status.
  text += outcome.Halt;
  if (status) {
    std::istringstream lines(status->Messages);
    for (std::string line; std::getline(lines, line);) Warn(line);
    text += status->Halt;
  }
  if (exitCode == 0) return;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Raise does not return, so no case falls into the next.
  switch (exitCode) {
    case kExitInvalidInput:
    case kExitUsage:
      Raise(Builtin(PyExc_ValueError), text);
    case kExitCorrelation:
      Raise(Classes().correlation, text);
    case kExitSearchStopped:
      Raise(Classes().searchStopped, text, &closest);
    case kExitNumerical:
    case kExitUnconvergedResult:
      Raise(Classes().numerical, text);
    case kExitInputOutput:
      Raise(Builtin(PyExc_OSError), text);
    default:
      Raise(Builtin(PyExc_RuntimeError), text);
  }
}

}  // namespace quorv::python
