/*
 * Implements a distribution whose whole probability sits on one value. Init checks the argument,
 * stores it as a 6-byte real and sets the range to that single point; the other methods then
 * answer in closed form from the stored value, without tables or sums. OwnParameters and Reinit
 * pass that value out and back in through Init.
 */
#include <cmath>

#include "families/discrete/discrete_family.h"
#include "framework/family_registry.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {


}  // namespace

ConstantRV::ConstantRV() {
  Continuous = kDiscrete;
  SetNative({FunctionCode::Random, FunctionCode::PDF, FunctionCode::CDF, FunctionCode::InverseCDF,
             FunctionCode::RawMoment, FunctionCode::ConditionalRawMoment});
}

bool ConstantRV::Init(double value) {
  BeginInit();
  // Tested before any assignment, so a refusal leaves Value, Min and Max as they were.
  if (!Real48::Fits(value)) {  // NaN and infinities too
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize Constant distrib. with a value beyond the 6-byte real's range (1.7E38)");
  }
  Value = Real48(value);
  // Copied from the stored Value, not the argument, so the range ends equal what Random returns
  // even when the conversion lost digits.
  Min = Value;
  Max = Value;
  // One value, so that the generic walks, the discrete sums and the derived
  // families find it as IthValue(1).
  NValues = 1;
  return Accept(kConstantFamily, {NumberString(Value)});
}

bool ConstantRV::LegalValue(double x) { return x == Value; }
double ConstantRV::NearestLegal(double) { return Value; }
double ConstantRV::IthValue(int32_t) { return Value; }
double ConstantRV::Random() { return Value; }
long double ConstantRV::PDF(double x) { return x == Value ? 1 : 0; }
double ConstantRV::CDF(double x) { return Value > x ? 0 : 1; }
double ConstantRV::MGF(double theta) { return static_cast<double>(std::exp(static_cast<long double>(Value) * theta)); }
double ConstantRV::InverseCDF(double) { return Value; }

double ConstantRV::RawMoment(int power) {
  // Comes before the zero test, so a Value of 0 still has zeroth moment 1.
  if (power == 0) return 1;
  if (power < 0 && Value == 0) {
    Warn(WarningLevel::kUndefinedMeasure, "Constant raw moment of negative power undefined for the value 0.");
    return 0;
  }
  // V^k by k - 1 repeated multiplications; a negative power is the reciprocal.
  int magnitude = power < 0 ? -power : power;
  double product = Value;
  // With Value 2 and power -3, product goes 2, 4, 8 and the result is 1/8.
  for (int i = 1; i < magnitude; ++i) product *= Value;
  return power < 0 ? 1 / product : product;
}

double ConstantRV::ConditionalRawMoment(double lower, double upper, int power) {
  // Both bounds are inclusive. Inside them the condition has probability 1, so no division is
  // needed: Value 5 on [5, 9] with power 2 gives 25.
  if (Value < lower || Value > upper) return 0;
  return RawMoment(power);
}

std::optional<std::vector<ParameterSpec>> ConstantRV::OwnParameters() const {
  return std::vector<ParameterSpec>{{Value, ParameterRange::kAny}};
}

// Needs at least one element, in the order OwnParameters lists them.
void ConstantRV::Reinit(std::span<const double> parameters) { Init(parameters[0]); }

}  // namespace quorv
