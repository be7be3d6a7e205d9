// The operation codes of a distribution: they index the Native flags and name
// the operation ComputeFunction evaluates.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorv {

enum class FunctionCode : uint8_t {
  UNSPECIFIED = 0,
  PDF,
  Random,
  IntegralXtoNxPDF,
  IntegralX_mutoNxPDF,
  CDFIntegral,
  CDF,
  MGF,
  InverseCDF,
  RawMoment,
  CenMoment,
  ConditionalRawMoment,
  ConditionalCenMoment,
  Median,
  Mean,
  Variance,
  SD,
  Skewness,
  RelSkewness,
  Kurtosis,
  Hazard,
  LnLikelihood,
  Minimum,
  Maximum,
  MMMSD,
  PctileSkew,
  LastFunction,
};

inline constexpr int kFunctionCodeCount = 27;

/// The name users see for each code.
inline constexpr std::array<std::string_view, kFunctionCodeCount> kFunctionNames = {
    "UNSPECIFIED", "PDF",         "Random",   "IntegralXtoNxPDF",     "IntegralX-mutoNxPDF",
    "CDFIntegral", "CDF",         "MGF",      "InverseCDF",           "RawMoment",
    "CenMoment",   "ConditionalRawMoment",    "ConditionalCenMoment", "Median",
    "Mean",        "Variance",    "SD",       "Skewness",             "RelSkewness",
    "Kurtosis",    "Hazard",      "LnLikelihood", "Minimum",          "Maximum",
    "MMMSD",       "PctileSkew",  "LastFunction"};

inline constexpr std::string_view FunctionName(FunctionCode code) {
  return kFunctionNames[static_cast<size_t>(code)];
}

}  // namespace quorv
