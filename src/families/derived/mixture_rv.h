// The finite mixture: component i with probability p_i.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/generic_rv.h"

namespace quorv {

/// Mixture(p1,B1,p2,B2,...,BK): a draw picks component i with probability pi
/// and draws from it; the density, distribution function and moments are the
/// weighted sums of the components'.
class MixtureRV : public GenericRV {
 public:
  static constexpr int16_t kMaxComponents = 1000;

  MixtureRV();
  /// Releases the components, last to first, before any member goes.
  ~MixtureRV() override;

  /// Appends a component with its weight (before Init).
  void AddComponent(double weight, std::unique_ptr<GenericRV> component);
  /// Releases every component, last to first. A family built on the mixture whose components lean on its own
  /// members calls it first in its own destructor, before those members go,
  /// and before it builds new components.
  void ReleaseComponents();

  /// Refuses no components, more than kMaxComponents or a negative weight
  /// (level 3) and an uninitialised component (level 9); a refused Init keeps
  /// what the object had. A discrete mixture gets the union of its
  /// components' values.
  bool Init();
  /// The sum check: fills CumWeights; true when the weights add up to 1
  /// within 1e-8. Otherwise warns (level 3) with the sum, once after each
  /// Init, and the object goes on with the weights as given.
  bool CheckSum();

  bool LegalValue(double x) override;
  double NearestLegal(double x) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double x) override;
  double CDF(double x) override;
  double MGF(double theta) override;
  double InverseCDF(double p) override;
  long double IntegralXToNxPDF(double lower, double upper, int power) override;
  long double IntegralX_muToNxPDF(double lower, double upper, double mu, int power) override;
  double RawMoment(int power) override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  int16_t NComponents = 0;
  std::vector<std::unique_ptr<GenericRV>> Components;
  std::vector<double> Weights;
  std::vector<double> CumWeights{0};  // CumWeights[i] = p1 + ... + pi, filled by the sum check
  bool SumChecked = false;
  /// The sum check has failed and said so since the last Init: the
  /// cumulative weights stand and later calls stay quiet.
  bool SumWarned = false;
  /// Random has said once since the last Init that a deviate fell beyond
  /// the last cumulative weight.
  bool ShortfallWarned = false;
  /// A discrete mixture's values: the sorted union of its components' values,
  /// equal ones (within 1e-9 relative) merged.
  std::vector<double> Values;

 private:
  /// Runs the sum check unless it has passed or has warned.
  void EnsureSumChecked();
  /// The display name: weights and component names while they fit.
  std::string MixtureName() const;
  void CollectValues();
};

}  // namespace quorv
