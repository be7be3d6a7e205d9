// Romberg integration of a function object over a finite interval, built from
// a trapezoid refinement step and Neville's polynomial extrapolation.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "numeric/func_obj.h"

namespace quorv {

/// Most points PolInt takes (the Romberg levels).
inline constexpr int kMaxPolIntPoints = 20;

/// Reports "Halting in UFuncObj because: " and "  " + message as a halt,
/// which ends the run (with kExitNumerical once the library has started).
[[noreturn]] void HaltInFuncObj(const std::string& message);

/// Refines s to the n-th trapezoid estimate of the integral of func over
/// [a, b]. pointCount is the caller's count of the next level's midpoints:
/// level 1 sets it, every later level uses and doubles it.
void Trapzd(double a, double b, double& s, int n, int32_t& pointCount, FuncObj& func);

/// Neville's algorithm: y is the value at x of the polynomial through the
/// points (xa[i], ya[i]); dy is the last correction, an error estimate
/// (0 for a single point). Equal abscissae halt the run.
void PolInt(std::span<const double> xa, std::span<const double> ya, double x, long double& y,
            double& dy);

/// Integral of func over [a, b]: true when the extrapolation error is within
/// absTol or relTol·|result|. result holds the estimate in either case.
bool Romberg(double a, double b, double absTol, double relTol, long double& result, FuncObj& func);

}  // namespace quorv
