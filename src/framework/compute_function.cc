// ComputeFunction: evaluates the operation named by a FunctionCode with its
// arguments read from positions 1, 2, ... of the argument array.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

#include "framework/generic_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"

namespace quorv {
namespace {

/// A Power or count argument: rounded to the nearest integer (ties to even),
/// held within the 16-bit range of a power so the conversion is defined.
int RoundedInteger(double x) {
  constexpr double kLimit = std::numeric_limits<int16_t>::max();
  if (std::isnan(x)) return 0;
  return static_cast<int>(std::clamp(std::nearbyint(x), -kLimit, kLimit));
}

/// The name shown for a code; codes past the table are shown by number.
std::string CodeName(FunctionCode code) {
  auto index = static_cast<int>(code);
  if (index < kFunctionCodeCount) return std::string(FunctionName(code));
  return IntegerString(index);
}

}  // namespace

double GenericRV::ComputeFunction(FunctionCode code, const FunctionArgs& args) {
  switch (code) {
    case FunctionCode::PDF: return static_cast<double>(PDF(args[1]));
    case FunctionCode::Random: return Random();
    case FunctionCode::IntegralXtoNxPDF:
      return static_cast<double>(IntegralXToNxPDF(args[1], args[2], RoundedInteger(args[3])));
    case FunctionCode::IntegralX_mutoNxPDF:
      return static_cast<double>(IntegralX_muToNxPDF(args[1], args[2], args[3], RoundedInteger(args[4])));
    case FunctionCode::CDFIntegral: return CDFIntegral(args[1], args[2], RoundedInteger(args[3]));
    case FunctionCode::CDF: return CDF(args[1]);
    case FunctionCode::MGF: return MGF(args[1]);
    case FunctionCode::InverseCDF: return InverseCDF(args[1]);
    case FunctionCode::RawMoment: return RawMoment(RoundedInteger(args[1]));
    case FunctionCode::CenMoment: return CenMoment(RoundedInteger(args[1]));
    case FunctionCode::ConditionalRawMoment:
      return ConditionalRawMoment(args[1], args[2], RoundedInteger(args[3]));
    case FunctionCode::ConditionalCenMoment:
      return ConditionalCenMoment(args[1], args[2], RoundedInteger(args[3]));
    case FunctionCode::Median: return Median();
    case FunctionCode::Mean: return Mean();
    case FunctionCode::Variance: return Variance();
    case FunctionCode::SD: return SD();
    case FunctionCode::Skewness: return Skewness();
    case FunctionCode::RelSkewness: return RelSkewness();
    case FunctionCode::Kurtosis: return Kurtosis();
    case FunctionCode::Hazard: return Hazard(args[1]);
    case FunctionCode::LnLikelihood: {
      // The count in position 0 is held to the values the array can hold.
      int n = std::clamp(RoundedInteger(args[0]), 0, static_cast<int>(args.size()) - 1);
      return LnLikelihood(std::span<const double>(args).subspan(1, static_cast<size_t>(n)));
    }
    case FunctionCode::Minimum: return Minimum();
    case FunctionCode::Maximum: return Maximum();
    case FunctionCode::MMMSD: return MMMSD();
    case FunctionCode::PctileSkew: return PctileSkew(args[1]);
    default: break;
  }
  Warn(WarningLevel::kMissingCapability, "Cannot compute function " + CodeName(code));
  return 0;
}

}  // namespace quorv
