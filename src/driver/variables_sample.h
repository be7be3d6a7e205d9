// The sample of a file of several variables: k standard normals a row from
// the library's random source, correlated by the Cholesky factor of the
// controllers' matrix and mapped through the marginals, written as k columns;
// and its summary.
#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "driver/variables_form.h"
#include "driver/worker_pool.h"
#include "framework/generic_rv.h"
#include "numeric/symmetric_matrix.h"

namespace duxel {

/// What a generation found.
struct VariablesSample {
  std::vector<double> Mu, Sigma;  // the marginals' own
  std::vector<double> Mean, SD;   // the sample's (divisor SampleSize)
  quorv::SquareMatrix Correlations;  // in the run's measure
  std::vector<double> Chi;
  std::vector<int> Df;
};

/// The most values a sample whose rank correlations are asked for keeps (400 MB).
inline constexpr double kMostValuesKept = 5e7;

/// SampleSize rows. Row by row: e_1, ..., e_k drawn in that order by the
/// standard normal's Random; z = L e; a normal marginal takes Mu + Sigma z
/// and every other its quantile at Phi(z), as the two-variable normal method
/// maps a pair. The rows of a block are mapped and formatted on `pool`'s
/// workers and taken in order.
VariablesSample GenerateRows(const VariablesSettings& v, const std::vector<std::unique_ptr<quorv::GenericRV>>& marginals,
                             const quorv::SquareMatrix& factor, std::ostream& data,
                             std::chrono::steady_clock::time_point started, WorkerPool& pool);

/// A matrix as its rows of 8:4 fields under its title, each line begun by `prefix`.
void WriteMatrix(std::ostream& out, const std::string& prefix, const std::string& title, const quorv::SquareMatrix& m);

/// The summary: each variable's moments against its marginal's, the sample's
/// correlations against the model's, and the fit tests.
void WriteSampleSummary(std::ostream& out, const VariablesSettings& v, const quorv::SquareMatrix& model,
                        const VariablesSample& sample);

}  // namespace duxel
