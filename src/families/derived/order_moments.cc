// The moments of Order and OrderIID.
#include "families/derived/cdf_moments.h"
#include "families/derived/order_family.h"
#include "framework/quorv_state.h"

namespace quorv {
namespace {

// Mixed kinds take the CDF route too, since only a purely discrete variable goes to the base
// class.
double OrderRawMoment(GenericRV& rv, int power) {
  // The qualified call skips virtual dispatch; a plain rv.RawMoment would come straight back here
  // and recurse without end.
  if (rv.Continuous == kDiscrete) return rv.GenericRV::RawMoment(power);
  return CDFRawMoment(rv, power);
}

double OrderCenMoment(GenericRV& rv, int power) {
  if (rv.Continuous == kDiscrete) return rv.GenericRV::CenMoment(power);
  // The centre is the mean taken from the same CDF, not rv.Mean().
  return CDFCentredMoment(rv, CDFMean(rv), power);
}

double OrderVariance(GenericRV& rv) {
  // Cleared first, so a warning left by an earlier call is not taken for this one's.
  Quorv().LastWarning = 0;
  if (rv.Continuous == kDiscrete) return rv.GenericRV::Variance();
  return CDFCentredMoment(rv, CDFMean(rv), 2);
}

}  // namespace

double OrderRV::RawMoment(int power) { return OrderRawMoment(*this, power); }
double OrderRV::CenMoment(int power) { return OrderCenMoment(*this, power); }
double OrderRV::Variance() { return OrderVariance(*this); }

double OrderIIDRV::RawMoment(int power) { return OrderRawMoment(*this, power); }
double OrderIIDRV::CenMoment(int power) { return OrderCenMoment(*this, power); }
// OrdExpRV defines its own closed sum in place of this.
double OrderIIDRV::Variance() { return OrderVariance(*this); }

}  // namespace quorv
