// The loop behind every array method: the input as a C-ordered array of
// doubles (any array-like, numpy's casting), one output of its shape, and
// the work done with the GIL released inside one library call.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

#include "errors.h"
#include "framework/random_source.h"
#include "library_call.h"

namespace quorv::python {

using DoubleArray = pybind11::array_t<double, pybind11::array::c_style | pybind11::array::forcecast>;

/// A 0-d result as a Python float, as scipy.stats gives a scalar for a scalar.
inline pybind11::object Unwrapped(DoubleArray& out) {
  if (out.ndim() == 0) return pybind11::float_(*out.data());
  return std::move(out);
}

/// f(x) for every element of `x`, in the shape of `x`.
template <typename F>
pybind11::object Elementwise(const pybind11::object& x, F f) {
  DoubleArray in = DoubleArray::ensure(x);
  if (!in) throw pybind11::type_error("expected numbers or an array of them");
  DoubleArray out(std::vector<pybind11::ssize_t>(in.shape(), in.shape() + in.ndim()));
  const double* from = in.data();
  double* to = out.mutable_data();
  const pybind11::ssize_t n = in.size();
  CallOutcome outcome;
  {
    pybind11::gil_scoped_release released;
    LibraryCall call(CallKind::kEvaluation);
    call.Run([&] {
      for (pybind11::ssize_t i = 0; i < n; ++i) to[i] = f(from[i]);
    });
    outcome = call.Finish();
  }
  RaiseOutcome(outcome);
  return Unwrapped(out);
}

/// `count` values of draw() in `shape`, from `source` (or the process default).
template <typename F>
DoubleArray Draws(const std::vector<pybind11::ssize_t>& shape, RandomSource* source, F draw) {
  DoubleArray out(shape);
  double* to = out.mutable_data();
  const pybind11::ssize_t n = out.size();
  CallOutcome outcome;
  {
    pybind11::gil_scoped_release released;
    // The process default source is shared: its draws take the library to themselves.
    LibraryCall call(source ? CallKind::kEvaluation : CallKind::kExclusive, source);
    call.Run([&] {
      for (pybind11::ssize_t i = 0; i < n; ++i) to[i] = draw();
    });
    outcome = call.Finish();
  }
  RaiseOutcome(outcome);
  return out;
}

}  // namespace quorv::python
