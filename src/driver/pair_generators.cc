#include "driver/pair_generators.h"

#include <cmath>

#include "driver/bivariate_methods.h"
#include "driver/draw_quantile.h"
#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"

namespace duxel {

void GenerateNormalPairs(DriverState& state, PairEmitter& emitter) {
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdNormal = quorv::StdNormal();
  const bool bothNormal = state.M.BothNormal;
  double mX = 0, mY = 0, sX = 1, sY = 1;
  if (bothNormal) {
    mX = x.Mean();
    mY = y.Mean();
    sX = x.SD();
    sY = y.SD();
  }
  const double rho = state.Settings.RhoController;
  const double s = std::sqrt(1 - rho * rho);
  for (int32_t t = 1; t <= state.Settings.SampleSize; ++t) {
    const double z1 = stdNormal.Random();
    const double z2 = stdNormal.Random();
    const double zx = z1;
    const double zy = rho * z1 + s * z2;
    if (bothNormal) {
      emitter.EmitPair(zx * sX + mX, zy * sY + mY);
    } else {
      // x before y: the order of two arguments' evaluation is unspecified.
      const double xv = x.InverseCDF(stdNormal.CDF(zx));
      emitter.EmitPair(xv, y.InverseCDF(stdNormal.CDF(zy)));
    }
  }
}

void GenerateMixturePairs(DriverState& state, PairEmitter& emitter) {
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdUniform = quorv::StdUniform();
  const double mp = state.Settings.RhoController;
  const bool negative = mp < 0;
  const double a = std::fabs(mp);
  for (int32_t t = 1; t <= state.Settings.SampleSize; ++t) {
    const double xv = x.Random();
    const double u = stdUniform.Random();
    double yv;
    if (u <= a) {
      const double v = QuantileOfDraw(x, xv);
      yv = y.InverseCDF(negative ? 1 - v : v);
    } else {
      yv = y.Random();
    }
    emitter.EmitPair(xv, yv);
  }
}

void GenerateBandsPairs(DriverState& state, PairEmitter& emitter) {
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdUniform = quorv::StdUniform();
  const double nb = state.Settings.RhoController;
  const bool mirrored = nb < 0;
  const BandSetting bands = SetBands(std::fabs(nb));
  for (int32_t t = 1; t <= state.Settings.SampleSize; ++t) {
    const double u = stdUniform.Random();
    const bool wide = !(u > bands.w1);
    const double bw = wide ? bands.BW1 : bands.BW2;
    const int32_t count = wide ? bands.N1 : bands.N2;
    const double xv = x.Random();
    double v = QuantileOfDraw(x, xv);
    if (mirrored) v = 1 - v;
    // A quantile of exactly 1 (or one that rounds up to the band count) uses the
    // last band; clamping before the conversion keeps a NaN from overflowing it.
    const double band = v / bw;
    const int32_t k = band >= count ? count - 1 : band > 0 ? static_cast<int32_t>(band) : 0;
    emitter.EmitPair(xv, y.InverseCDF(k * bw + stdUniform.Random() * bw));
  }
}

}  // namespace duxel
