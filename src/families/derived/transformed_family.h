// The transformed families: the distribution of g(X) for a fixed monotone g
// and X from another distribution, the basis. Every operation maps its
// argument into the basis's scale, asks the basis and maps the answer back.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "framework/built_once.h"
#include "framework/generic_rv.h"
#include "framework/quantile_spread.h"

namespace quorv {

/// Magnitudes beyond this are refused as bounds of a transformed
/// distribution: the square of a value must stay a double, or its variance
/// (and every correlation formed with it) would overflow.
inline constexpr double kLargestTransformedValue = kLargestSquarableValue;

/// What the five transformed families share: the owned basis, the map g with
/// its inverse and the stretch of the density, and every operation written
/// through them.
class TransformedRV : public GenericRV {
 public:
  /// Marks what every transformed family computes through its basis.
  TransformedRV();
  ~TransformedRV() override;

  /// g(x) for x on the basis's support.
  virtual double Forward(double x) const = 0;
  /// g^-1(y) for y on this object's support.
  virtual double Backward(double y) const = 0;
  /// |dx/dy| at y, x = Backward(y): the factor that turns the basis's density
  /// into this object's. Infinite where the density is.
  virtual long double Stretch(double y, double x) const = 0;
  /// Whether g increases (otherwise it decreases).
  virtual bool Increasing() const { return true; }

  bool LegalValue(double y) override;
  double NearestLegal(double y) override;
  double IthValue(int32_t i) override;
  double Random() override;
  long double PDF(double y) override;
  double CDF(double y) override;
  double InverseCDF(double p) override;
  double RawMoment(int power) override;
  double CenMoment(int power) override;
  void ReportParameters(ParameterList& list) override;
  void SetParameters(ParameterList& list) override;

  /// The basis, owned.
  std::unique_ptr<GenericRV> PreTransRV;

 protected:
  /// This family's own parameters in list order, all unbounded; none by default.
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override { return std::vector<ParameterSpec>{}; }
  /// Init again with own parameters in list order.
  void Reinit(std::span<const double> parameters) override = 0;

  /// The first steps of every Init: empties the caches; with no initialised
  /// basis warns (level 9) with `message` and gives false.
  bool BasisReady(const char* message);
  /// A refusal of Init: warns with `level` and `message`; an object that was
  /// never initialised gets the name "UNKNOWN", one that was keeps its state.
  bool Refuse(WarningLevel level, const std::string& message) override;
  /// The bounds' refusals of Accept, for a family to ask before it stores
  /// the fields its map reads: bounds that are not finite, exceed
  /// kLargestTransformedValue or, for a continuous basis, collapse to one
  /// number.
  bool BoundsAccepted(const char* family, double min, double max);
  /// The last steps of a successful Init: the kind and values from the basis,
  /// the bounds (refused when they are not finite, exceed
  /// kLargestTransformedValue or, for a continuous basis, collapse to one
  /// number), the family code and the name.
  /// `firstBasisIndex` and `skipped` say which basis values are not this
  /// object's (the inverse's value 0).
  bool Accept(const char* family, FamilyIndex familyCode, double min, double max, const std::string& name,
              int32_t firstBasisIndex = 1, int32_t skipped = 0);

  /// The basis's index of this object's i-th value; decreasing maps walk the
  /// basis from the top so that the values still increase.
  int32_t BasisIndex(int32_t i) const;
  /// The basis's first index that carries one of this object's values.
  int32_t FirstBasisIndex = 1;

 private:
  /// The basis's quantiles that split its support for the moment integrals;
  /// found at the first moment after each Init.
  const std::vector<double>& MomentPieces();
  /// E[(g(X) - centre)^power] in the basis's scale: the integral against the
  /// basis's density, or the sum over its values.
  long double BasisScaleMoment(int power, double centre);
  /// The same for any basis: summed, integrated between its quantiles, or
  /// for a mixture of kinds weighted over its components.
  long double MomentOf(GenericRV& basis, int power, double centre) const;
  /// The integral over a continuous basis, piece by piece.
  long double IntegratedMoment(GenericRV& basis, int power, double centre, const std::vector<double>& pieces) const;

  BuiltOnce<std::vector<double>> pieces_;
};

/// LinearTrans(B,Multiply,Add): Multiply*X + Add.
class LinearTransRV : public TransformedRV {
 public:
  LinearTransRV();
  /// Refuses (level 9) an uninitialised basis and Multiply = 0.
  bool Init(double multiply, double add);

  double Forward(double x) const override { return Multiply * x + Add; }
  double Backward(double y) const override { return (y - Add) / Multiply; }
  long double Stretch(double, double) const override;
  bool Increasing() const override { return IsIncreasing; }
  double Mean() override;
  double Variance() override;

  double Multiply = 0;
  double Add = 0;
  bool IsIncreasing = true;  // Multiply > 0

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override {
    return std::vector<ParameterSpec>{{Multiply}, {Add}};
  }
  void Reinit(std::span<const double> parameters) override { Init(parameters[0], parameters[1]); }
};

/// InverseTrans(B): 1/X for a basis on one side of 0.
class InverseTransRV : public TransformedRV {
 public:
  /// Refuses (level 9) an uninitialised basis, a positive density at 0 and
  /// a basis on both sides of 0.
  bool Init();

  /// 1/x; a basis value of exactly 0 maps to the far-tail bound on its side.
  double Forward(double x) const override;
  double Backward(double y) const override { return 1 / y; }
  long double Stretch(double y, double) const override;
  bool Increasing() const override { return false; }

  bool BasisNegative = false;  // the basis lies at or below 0

 protected:
  void Reinit(std::span<const double>) override { Init(); }
};

/// ExpTrans(B): e^X.
class ExpTransRV : public TransformedRV {
 public:
  /// Refuses (level 9) an uninitialised basis and values too large for e^X.
  bool Init();

  double Forward(double x) const override;
  double Backward(double y) const override;
  long double Stretch(double y, double) const override;

 protected:
  void Reinit(std::span<const double>) override { Init(); }
};

/// LnTrans(B): ln X for a basis above 0.
class LnTransRV : public TransformedRV {
 public:
  /// Refuses (level 9) an uninitialised basis and one with values <= 0.
  bool Init();

  double Forward(double x) const override;
  double Backward(double y) const override;
  long double Stretch(double y, double) const override;

 protected:
  void Reinit(std::span<const double>) override { Init(); }
};

/// PowerTrans(B,Power): X^Power for a basis at or above 0 and Power > 0.
class PowerTransRV : public TransformedRV {
 public:
  /// Refuses (level 9) an uninitialised basis, Power <= 0, a basis below 0
  /// and values too large for X^Power.
  bool Init(double power);

  double Forward(double x) const override;
  double Backward(double y) const override;
  long double Stretch(double y, double x) const override;

  double Power = 0;
  double InvPower = 0;
  double PowerMinusOne = 0;

 protected:
  std::optional<std::vector<ParameterSpec>> OwnParameters() const override {
    return std::vector<ParameterSpec>{{Power}};
  }
  void Reinit(std::span<const double> parameters) override { Init(parameters[0]); }
};

}  // namespace quorv
