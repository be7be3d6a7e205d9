// ln |Gamma(x)| as std::lgamma computes it, safe from many threads at once.
#pragma once

namespace quorv {

/// The value of std::lgamma(x), without the process-wide sign of Gamma(x)
/// that std::lgamma writes as it goes (the reentrant form of the same
/// routine, so the same double).
double LgammaValue(double x);
long double LgammaValue(long double x);

}  // namespace quorv
