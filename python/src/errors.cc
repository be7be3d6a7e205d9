#include "errors.h"

#include <Python.h>

#include "library_call.h"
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

[[noreturn]] void Raise(const py::object& cls, const std::string& text, double controller = 0, double correlation = 0,
                        bool withClosest = false) {
  py::object error = cls(text);
  if (withClosest) {
    error.attr("controller") = controller;
    error.attr("correlation") = correlation;
  }
  PyErr_SetObject(cls.ptr(), error.ptr());
  throw py::error_already_set();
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

std::string JoinedLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

void RaiseWarnings(const std::vector<std::string>& messages) {
  for (const std::string& message : messages) {
    if (PyErr_WarnEx(Classes().warning.ptr(), message.c_str(), 2) < 0) throw py::error_already_set();
  }
}

void RaiseStatus(const duxel::EngineStatus& status, double controller, double correlation) {
  RaiseWarnings(MessagesOf(status.Messages));
  if (status.Ok()) return;
  std::string text = status.Halt;
  while (!text.empty() && text.back() == '\n') text.pop_back();
  switch (status.ExitCode) {
    case kExitInvalidInput:
    case kExitUsage:
      Raise(py::reinterpret_borrow<py::object>(PyExc_ValueError), text);
    case kExitCorrelation:
      Raise(Classes().correlation, text);
    case kExitSearchStopped:
      Raise(Classes().searchStopped, text, controller, correlation, true);
    case kExitNumerical:
    case kExitUnconvergedResult:
      Raise(Classes().numerical, text);
    case kExitInputOutput:
      Raise(py::reinterpret_borrow<py::object>(PyExc_OSError), text);
    default:
      Raise(py::reinterpret_borrow<py::object>(PyExc_RuntimeError), text);
  }
}

}  // namespace quorv::python
