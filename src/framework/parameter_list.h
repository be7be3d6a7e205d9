// The record through which a distribution reports and takes its parameters,
// optionally in an unconstrained form in which every real number is legal.
#pragma once

#include <array>
#include <cstdint>

namespace quorv {

/// Parameter values in transfer order, with 'F' flags for the fixed ones.
struct ParameterList {
  static constexpr int kMaxValueIndex = 1000;
  static constexpr int kMaxFlagIndex = 255;

  std::array<double, kMaxValueIndex + 1> Values{};
  bool Unconstrained = false;
  std::array<char, kMaxFlagIndex + 1> FixedFlags{};
  int16_t FlagCursor = 0;
  int16_t ValueCursor = 0;
};

/// True unless the current flag is 'F'; advances the flag cursor.
/// Every operation here ends the run (kExitInvalidInput) when its cursor
/// leaves the list.
bool NextIsFree(ParameterList& list);
void AddParameter(ParameterList& list, double x);
void AddParameterAbove(ParameterList& list, double x, double base);
void AddParameterBetween(ParameterList& list, double x, double lo, double hi);
double TakeParameter(ParameterList& list);
double TakeParameterAbove(ParameterList& list, double base);
double TakeParameterBetween(ParameterList& list, double lo, double hi);

}  // namespace quorv
