#include "families/derived/order_family.h"
#include "framework/family_registry.h"
#include "framework/exponential_rv.h"
#include "framework/messages.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "platform/exit_codes.h"
#include "platform/run_end.h"

namespace quorv {
namespace {


}  // namespace

OrdExpRV::OrdExpRV() { SetNative({FunctionCode::Mean, FunctionCode::Variance}); }

bool OrdExpRV::Init(int16_t i, int16_t n, double rate) {
  // The rate is this family's own parameter: refused here, before the
  // exponential basis built from it is found uninitialised.
  if (!(rate > 0)) {
    BeginInit();
    return Refuse(WarningLevel::kRefusedParameters, "Tried to initialize OrdExp distrib. with Rate <= 0.");
  }
  double previousRate = Rate;
  Rate = rate;
  if (!OrderIIDRV::Init(i, n)) {
    Rate = previousRate;
    return false;
  }
  if (Basis->Name.rfind("Exponential", 0) != 0) {
    Warn(WarningLevel::kUndefinedOperation, "Tried to initialize OrdExp distrib. with non-exponential basis.");
    EndRun(kExitInvalidInput);
  }
  return Accept(kOrdExpFamily, {IntegerString(i), IntegerString(n), NumberString(rate)});
}

// The i-th of n exponential order statistics is a sum of i independent
// exponentials with rates (n - j + 1)·Rate, j = 1..i.
double OrdExpRV::Mean() {
  double sum = 0;
  for (int j = 1; j <= OrderIndex; ++j) sum += 1.0 / (SampleSize - j + 1);
  return sum / Rate;
}

double OrdExpRV::Variance() {
  double sum = 0;
  for (int j = 1; j <= OrderIndex; ++j) {
    double r = SampleSize - j + 1;
    sum += 1 / (r * r);
  }
  return sum / (Rate * Rate);
}

void OrdExpRV::SetParameters(ParameterList& list) {
  Quorv().LastWarning = 0;
  int16_t i = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, 1)) : OrderIndex;
  int16_t n = NextIsFree(list) ? SampleCountFrom(TakeParameterAbove(list, i)) : SampleSize;
  Basis->SetParameters(list);
  auto* exponential = dynamic_cast<ExponentialRV*>(Basis);
  Init(i, n, exponential ? exponential->Rate : Rate);
}

}  // namespace quorv
