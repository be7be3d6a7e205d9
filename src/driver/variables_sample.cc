/*
 * Draws a sample of correlated variables block by block, streams its rows and reports how closely
 * it matches the model. GenerateRows draws a block's standard normals on the calling thread, lets
 * the pool turn them into values and text, then feeds the values in row order to the running sums
 * and marginal fits and writes the text. Pearson's correlations come out of those sums, while the
 * rank measures need each column held in memory until the end. WriteSampleSummary prints the
 * result.
 */
#include "driver/variables_sample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <string>

#include "driver/generation.h"
#include "driver/halt.h"
#include "driver/marginal_fit.h"
#include "driver/marginals.h"
#include "driver/ordered_blocks.h"
#include "driver/pair_text.h"
#include "driver/progress.h"
#include "framework/normal_rv.h"
#include "framework/number_string.h"
#include "framework/quorv_state.h"
#include "numeric/rank_correlation.h"
#include "platform/console.h"

namespace duxel {
namespace {

using quorv::SquareMatrix;

/// One value of a row, compact or in the file's field.
void AppendValue(std::string& line, double x, const VariablesSettings& v) {
  LineText text;
  const bool fits = v.FreeFormat ? text.AppendNumberString(x) : text.AppendFixed(x, v.Width, v.Decimals);
  if (fits) {
    line.append(text.data(), text.size());
  } else {
    line += v.FreeFormat ? quorv::NumberString(x) : quorv::Fixed(x, v.Width, v.Decimals);
  }
}

/// Pearson's r of every pair from sums of the values in their marginals' frames.
class CrossSums {
 public:
  // Sums are taken about a centre near the mean because a variance is a difference: with values
  // near 1e6 and an SD of 1, raw squares near 1e12 would have to cancel down to 1, losing about
  // twelve digits. The shift leaves variances and covariances unchanged.
  explicit CrossSums(const std::vector<double>& centres)
      : centres_(centres), k_(centres.size()), d_(k_), s_(k_), ss_(k_ * k_) {}

  void Add(const std::vector<double>& row) {
    for (size_t i = 0; i < k_; ++i) d_[i] = row[i] - centres_[i];
    for (size_t i = 0; i < k_; ++i) {
      s_[i] += d_[i];
      double* cross = &ss_[i * k_];
      for (size_t j = 0; j <= i; ++j) cross[j] += d_[i] * d_[j];
    }
  }

  double Mean(size_t i, double n) const { return centres_[i] + s_[i] / n; }
  // Rounding can leave the difference slightly below 0 for a nearly constant column, and a square
  // root of it would then be NaN.
  double Variance(size_t i, double n) const { return std::max(ss_[i * k_ + i] / n - (s_[i] / n) * (s_[i] / n), 0.0); }
  double Correlation(size_t i, size_t j, double n) const {
    // Add fills only cells with column <= row, so the larger index has to pick the row. A pair
    // with a zero variance gives 0 instead of a division by 0.
    const double cov = ss_[std::max(i, j) * k_ + std::min(i, j)] / n - (s_[i] / n) * (s_[j] / n);
    const double v = Variance(i, n) * Variance(j, n);
    return v > 0 ? cov / std::sqrt(v) : 0;
  }


 private:
  std::vector<double> centres_;
  // Declared ahead of the vectors because members are initialised in declaration order and those
  // take their sizes from it.
  size_t k_;
  std::vector<double> d_;  // the row in its frames
  std::vector<double> s_, ss_;  // ss_ holds its lower triangle
};

/// The frame of a marginal's sums: its mean where it has a finite one.
double CentreOf(double mu) { return std::isfinite(mu) ? mu : 0; }

}  // namespace

void WriteMatrix(std::ostream& out, const std::string& prefix, const std::string& title, const SquareMatrix& m) {
  out << prefix << title << '\n';
  for (size_t i = 0; i < m.Size(); ++i) {
    out << prefix;
    for (size_t j = 0; j < m.Size(); ++j) out << quorv::Fixed(m(i, j), 8, 4);
    out << '\n';
  }
}

VariablesSample GenerateRows(const VariablesSettings& v, const std::vector<std::unique_ptr<quorv::GenericRV>>& marginals,
                             const SquareMatrix& factor, std::ostream& data,
                             std::chrono::steady_clock::time_point started, WorkerPool& pool) {
  const size_t k = marginals.size();
  const int32_t n = v.SampleSize;
  // Ranks depend on the whole sample, so Spearman and Kendall can't be had from running sums.
  const bool keepValues = v.Measure != CorrelationMeasure::Pearson;
  // The product is formed in double, where it can't wrap. Ten variables of 5,000,000 rows make
  // exactly 5e7 values and pass; one row more halts.
  if (keepValues && static_cast<double>(k) * n > kMostValuesKept) {
    HaltRun("The " + std::string(MeasureName(v.Measure)) + " correlations of a sample need every value kept, and " +
            quorv::IntegerString(static_cast<int64_t>(k)) + " variables of " + quorv::IntegerString(n) +
            " rows are more than " + quorv::NumberString(kMostValuesKept) + ": ask for fewer rows or Pearson targets.");
  }
  VariablesSample sample;
  std::vector<bool> normal(k);
  std::vector<std::unique_ptr<MarginalFit>> fits;
  for (size_t c = 0; c < k; ++c) {
    sample.Mu.push_back(marginals[c]->Mean());
    sample.Sigma.push_back(marginals[c]->SD());
    normal[c] = IsNormal(*marginals[c]);
    fits.push_back(std::make_unique<MarginalFit>(*marginals[c], n));
  }
  std::vector<double> centres;
  // An infinite or NaN mean used as a centre would make every deviation non-finite, hence the
  // fallback to 0.
  for (double mu : sample.Mu) centres.push_back(CentreOf(mu));
  CrossSums sums(centres);
  std::vector<std::vector<double>> kept(keepValues ? k : 0);
  quorv::GenericRV& stdNormal = quorv::StdNormal();
  const bool writes = v.FreeFormat || v.IntDigits > 0;
  // A block of rows at a time: its normals drawn in order, its rows mapped
  // and written out on the workers, then taken in order.
  const size_t blockRows = std::max<size_t>(1, kBlockValues / k);
  const auto total = static_cast<size_t>(std::max(n, 0));
  std::vector<double> e(std::min(total, blockRows) * k), rows(e.size());
  const size_t pieces = pool.Workers() * kRangesPerWorker;
  std::vector<std::string> texts(pieces);
  Progress progress("Generating rows", "rows", n, started);
  for (size_t start = 0; start < total; start += blockRows) {
    const size_t count = std::min(blockRows, total - start);
    // The rows' draws all happen here, in row order, so the random stream doesn't depend on the
    // number of workers.
    for (double& value : std::span<double>(e.data(), count * k)) value = stdNormal.Random();
    // No more pieces than rows, so none is empty: 10 rows in 4 pieces begin at 0, 2, 5 and 7.
    const size_t used = std::min(pieces, count);
    // Each piece writes only its own rows and its own text, so the pieces need no lock between
    // them for these.
    pool.ForEach(used, [&](size_t piece) {
      std::string& line = texts[piece];
      line.clear();
      for (size_t r = PieceStart(count, used, piece); r < PieceStart(count, used, piece + 1); ++r) {
        const double* er = &e[r * k];
        double* row = &rows[r * k];
        for (size_t c = 0; c < k; ++c) {
          double z = 0;
          // Only the lower triangle is read. With first row 1 and second row 0.6, 0.8, the second
          // z = 0.6 e1 + 0.8 e2 has variance 0.36 + 0.64 = 1 and correlation 0.6 with the first.
          for (size_t m = 0; m <= c; ++m) z += factor(c, m) * er[m];
          row[c] = normal[c] ? z * sample.Sigma[c] + sample.Mu[c] : marginals[c]->InverseCDF(stdNormal.CDF(z));
          if (writes) {
            if (c > 0) line += ' ';
            AppendValue(line, row[c], v);
          }
        }
        if (writes) line += '\n';
      }
    });
    std::vector<double> row(k);
    // Back on the calling thread in row order: floating-point sums depend on the order of
    // addition, so this keeps them the same for any number of workers.
    for (size_t r = 0; r < count; ++r) {
      quorv::console::PollKeyboard();
      progress.Advance();
      row.assign(rows.begin() + static_cast<std::ptrdiff_t>(r * k), rows.begin() + static_cast<std::ptrdiff_t>((r + 1) * k));
      for (size_t c = 0; c < k; ++c) {
        fits[c]->Add(row[c]);
        if (keepValues) kept[c].push_back(row[c]);
      }
      sums.Add(row);
    }
    if (!writes) continue;
    // Ascending pieces restore the row order. Strings past the used ones may still hold the
    // previous block's text, as when a last block of 3 rows follows one cut into 8 pieces.
    for (size_t piece = 0; piece < used; ++piece) {
      data.write(texts[piece].data(), static_cast<std::streamsize>(texts[piece].size()));
    }
  }
  const auto count = static_cast<double>(n);
  // The identity supplies the diagonal; the loop computes j < i and mirrors it.
  sample.Correlations = SquareMatrix::Identity(k);
  for (size_t i = 0; i < k; ++i) {
    sample.Mean.push_back(sums.Mean(i, count));
    sample.SD.push_back(std::sqrt(sums.Variance(i, count)));
    sample.Chi.push_back(fits[i]->ChiSquare());
    sample.Df.push_back(fits[i]->DegreesOfFreedom());
    for (size_t j = 0; j < i; ++j) {
      double r = 0;
      switch (v.Measure) {
        case CorrelationMeasure::Pearson:
          r = sums.Correlation(i, j, count);
          break;
        case CorrelationMeasure::Spearman:
          r = quorv::SpearmanOf(kept[i], kept[j]);
          break;
        case CorrelationMeasure::Kendall:
          r = quorv::KendallOf(kept[i], kept[j]);
          break;
      }
      sample.Correlations(i, j) = sample.Correlations(j, i) = r;
    }
  }
  return sample;
}

void WriteSampleSummary(std::ostream& out, const VariablesSettings& v, const SquareMatrix& model,
                        const VariablesSample& sample) {
  using quorv::NumberString;
  out << "! Summary of random numbers generated:\n";
  out << "! SampleSize = " << quorv::IntegerString(v.SampleSize) << '\n';
  for (size_t i = 0; i < sample.Mean.size(); ++i) {
    const std::string name = "V" + quorv::IntegerString(static_cast<int64_t>(i + 1));
    out << "! " << name << ": Mu   = " << NumberString(sample.Mu[i]) << "; Sigma = " << NumberString(sample.Sigma[i]) << '\n';
    out << "! " << name << ": Mean = " << NumberString(sample.Mean[i]) << "; SD =    " << NumberString(sample.SD[i]) << '\n';
  }
  WriteMatrix(out, "!", " Sample correlations (" + std::string(MeasureName(v.Measure)) + "):", sample.Correlations);
  // Meaningful only when the model's matrix is in the same measure and order of variables as the
  // sample's.
  out << "! Largest |sample - model| = " << quorv::Fixed(sample.Correlations.MaxAbsDifference(model), 0, 4) << '\n';
  out << "! ChiSqr test for fits to desired marginal distributions, df = " << quorv::IntegerString(kFitBins) << ":\n";
  for (size_t i = 0; i < sample.Chi.size(); ++i) {
    out << FitLine("V" + quorv::IntegerString(static_cast<int64_t>(i + 1)), sample.Chi[i], sample.Df[i]) << '\n';
  }
}

}  // namespace duxel
