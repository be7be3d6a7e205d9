// The integrand type of the integrator: a small object with one virtual Eval.
#pragma once

namespace quorv {

/// Base of integrands; descendants add the fields their Eval needs.
class FuncObj {
 public:
  FuncObj() = default;
  virtual ~FuncObj() = default;

  /// The value of the integrand at x.
  virtual double Eval(double x) = 0;
};

}  // namespace quorv
