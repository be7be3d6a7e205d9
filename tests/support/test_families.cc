/*
 * Evaluates a squared ramp, a skewed polynomial density and a lookup table as random variables.
 * Each constructor sets whether the family is continuous and flags the one function it supplies
 * itself. Init then checks the parameters, stores the bounds and builds the name. The evaluating
 * methods read that stored state, so a successful Init has to come first; the Make functions do
 * both steps.
 */
#include "support/test_families.h"

#include <algorithm>
#include <cmath>

#include "framework/messages.h"
#include "framework/number_string.h"

namespace quorv::testing {

CdfOnlyRV::CdfOnlyRV() {
  Continuous = kContinuous;
  SetNative(FunctionCode::CDF);
}

bool CdfOnlyRV::Init(double a, double b) {
  ClearCaches();
  // Written as a negation so that a NaN bound is refused as well.
  if (!(a < b)) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize CdfOnly distrib. with Min >= Max.");
    return false;
  }
  Min = a;
  Max = b;
  BuildName("CdfOnly", {NumberString(a), NumberString(b)});
  Initialized = true;
  return true;
}

double CdfOnlyRV::CDF(double x) {
  if (x <= Min) return 0;
  if (x >= Max) return 1;
  double u = (x - Min) / (Max - Min);
  return u * u;
}

PdfOnlyRV::PdfOnlyRV() {
  Continuous = kContinuous;
  SetNative(FunctionCode::PDF);
}

bool PdfOnlyRV::Init(double a, double b) {
  ClearCaches();
  // Equal bounds must not pass, since PDF divides by the width.
  if (!(a < b)) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize PdfOnly distrib. with Min >= Max.");
    return false;
  }
  Min = a;
  Max = b;
  BuildName("PdfOnly", {NumberString(a), NumberString(b)});
  Initialized = true;
  return true;
}

long double PdfOnlyRV::PDF(double x) {
  if (x < Min || x > Max) return 0;
  long double width = static_cast<long double>(Max) - Min;
  long double u = (x - Min) / width;
  // Dividing by the width keeps the area at 1 on any interval; on [0, 1], u = 1/3 gives the peak,
  // 16/9.
  return 12 * u * (1 - u) * (1 - u) / width;
}

DiscreteTableRV::DiscreteTableRV() {
  Continuous = kDiscrete;
  SetNative(FunctionCode::PDF);
}

bool DiscreteTableRV::Init(std::vector<double> values, std::vector<double> probabilities) {
  ClearCaches();
  // Finds the first neighbours that do not rise, so a repeated value such as {1, 2, 2} is refused
  // too.
  bool increasing = std::adjacent_find(values.begin(), values.end(), std::greater_equal<>()) == values.end();
  bool positive = std::all_of(probabilities.begin(), probabilities.end(), [](double p) { return p > 0; });
  if (values.empty() || values.size() != probabilities.size() || !increasing || !positive) {
    Warn(WarningLevel::kRefusedParameters, "Trying to initialize DiscreteTable distrib. with an unusable table.");
    return false;
  }
  Values = std::move(values);
  Probabilities = std::move(probabilities);
  NValues = static_cast<int32_t>(Values.size());
  // The increasing order makes the ends of the table its bounds.
  Min = Values.front();
  Max = Values.back();
  BuildName("DiscreteTable", {IntegerString(NValues)});
  Initialized = true;
  return true;
}

bool DiscreteTableRV::LegalValue(double x) {
  return std::find(Values.begin(), Values.end(), x) != Values.end();
}

double DiscreteTableRV::NearestLegal(double x) {
  // On a tie the earlier, smaller value wins: in the default table 3 gives 2, not 4.
  auto nearest = std::min_element(Values.begin(), Values.end(),
                                  [x](double a, double b) { return std::fabs(a - x) < std::fabs(b - x); });
  return *nearest;
}

double DiscreteTableRV::IthValue(int32_t i) {
  // Indices outside the table are held to its ends.
  if (Values.empty()) return 0;
  // Indices count from 1: with four values, 0 gives the first and 9 the last.
  return Values[static_cast<size_t>(std::clamp(i, int32_t{1}, NValues) - 1)];
}

long double DiscreteTableRV::PDF(double x) {
  // Matches exactly, so a point between table values has probability 0.
  auto at = std::find(Values.begin(), Values.end(), x);
  if (at == Values.end()) return 0;
  return Probabilities[static_cast<size_t>(at - Values.begin())];
}

std::unique_ptr<GenericRV> MakeCdfOnlyRV() {
  auto rv = std::make_unique<CdfOnlyRV>();
  rv->Init(0, 1);
  return rv;
}

std::unique_ptr<GenericRV> MakePdfOnlyRV() {
  auto rv = std::make_unique<PdfOnlyRV>();
  rv->Init(0, 1);
  return rv;
}

std::unique_ptr<GenericRV> MakeDiscreteTableRV() {
  auto rv = std::make_unique<DiscreteTableRV>();
  rv->Init({1, 2, 4, 7}, {0.1, 0.2, 0.3, 0.4});
  return rv;
}

}  // namespace quorv::testing
