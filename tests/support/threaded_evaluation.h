// Many threads evaluating one distribution object at once, held to the
// doubles that a second object of the same parameters gives on one thread.
#pragma once

#include <gtest/gtest.h>

#include "framework/generic_rv.h"

namespace quorv::testing {

/// `threads` threads evaluate `shared`, untouched so far, at the same time:
/// CDF, PDF and InverseCDF over a grid, moments and the median, each
/// thread starting at another point of the list so that caches and tables
/// fill in different orders, and draws with Random from a RandomSource of
/// its own (stream t of one seed). `reference` answers the same list on the
/// calling thread, with the same sources. Every double must be equal bit for
/// bit (NaN to NaN).
::testing::AssertionResult ThreadsMatchSingleThreaded(GenericRV& reference, GenericRV& shared, int threads);

}  // namespace quorv::testing
