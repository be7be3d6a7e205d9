#include "driver/pair_generators.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "driver/bivariate_methods.h"
#include "driver/draw_quantile.h"
#include "framework/normal_rv.h"
#include "framework/quorv_state.h"
#include "framework/uniform_rv.h"

namespace duxel {
namespace {

/// Draws SampleSize pairs a block at a time: draw() makes a block's draws in
/// order on this thread, as the one stream of the generator must be read
/// (and rejection samplers read it a varying number of times); map(draw, x,
/// y) then turns each into its pair on the workers.
template <typename Draw, typename DrawNext, typename MapDraw>
void GenerateInBlocks(DriverState& state, PairEmitter& emitter, DrawNext&& drawNext, MapDraw&& map) {
  const auto total = static_cast<size_t>(std::max(state.Settings.SampleSize, 0));
  std::vector<Draw> draws(std::min(total, kPairBlock));
  for (size_t start = 0; start < total; start += kPairBlock) {
    const size_t count = std::min(kPairBlock, total - start);
    for (size_t i = 0; i < count; ++i) draws[i] = drawNext();
    emitter.EmitBlock(count, [&](size_t i, double& x, double& y) { map(draws[i], x, y); });
  }
}

/// The two normal scores of a NOR pair.
struct NormalDraw {
  double zx = 0, zy = 0;
};

/// What the draws settle of a MIX or BAN pair: x, and for y either its value
/// or the quantile Y is taken at. A quantile of a continuous X's own draw is
/// its CDF, which the mapping computes; a draw from X with atoms may read one
/// more uniform, so its quantile is found while drawing.
struct CoupledDraw {
  double x = 0;
  double quantile = 0;  // of x, or NaN while it is X's CDF at x
  double y = 0;         // MIX: y drawn on its own; BAN: the uniform within the band
  bool matched = true;  // MIX: y follows x
  bool wide = true;     // BAN: the band width of N1 (else of N2)
};

/// The quantile of a drawn x as the mapping needs it: left to the workers
/// (NaN) when X is continuous, which reads no uniform for it.
double QuantileWhileDrawing(quorv::GenericRV& x, double xv) {
  if (x.Continuous == quorv::kContinuous) return std::nan("");
  return QuantileOfDraw(x, xv);
}

double SettledQuantile(quorv::GenericRV& x, const CoupledDraw& draw) {
  return x.Continuous == quorv::kContinuous ? x.CDF(draw.x) : draw.quantile;
}

}  // namespace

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
  const auto draw = [&] {
    const double z1 = stdNormal.Random();
    const double z2 = stdNormal.Random();
    return NormalDraw{z1, rho * z1 + s * z2};
  };
  const auto map = [&](const NormalDraw& d, double& xv, double& yv) {
    if (bothNormal) {
      xv = d.zx * sX + mX;
      yv = d.zy * sY + mY;
    } else {
      xv = x.InverseCDF(stdNormal.CDF(d.zx));
      yv = y.InverseCDF(stdNormal.CDF(d.zy));
    }
  };
  GenerateInBlocks<NormalDraw>(state, emitter, draw, map);
}

void GenerateMixturePairs(DriverState& state, PairEmitter& emitter) {
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdUniform = quorv::StdUniform();
  const double mp = state.Settings.RhoController;
  const bool negative = mp < 0;
  const double a = std::fabs(mp);
  const auto draw = [&] {
    CoupledDraw d;
    d.x = x.Random();
    d.matched = stdUniform.Random() <= a;
    if (d.matched) {
      d.quantile = QuantileWhileDrawing(x, d.x);
    } else {
      d.y = y.Random();
    }
    return d;
  };
  const auto map = [&](const CoupledDraw& d, double& xv, double& yv) {
    xv = d.x;
    if (!d.matched) {
      yv = d.y;
      return;
    }
    const double v = SettledQuantile(x, d);
    yv = y.InverseCDF(negative ? 1 - v : v);
  };
  GenerateInBlocks<CoupledDraw>(state, emitter, draw, map);
}

void GenerateBandsPairs(DriverState& state, PairEmitter& emitter) {
  quorv::GenericRV& x = *state.M.X;
  quorv::GenericRV& y = *state.M.Y;
  quorv::GenericRV& stdUniform = quorv::StdUniform();
  const double nb = state.Settings.RhoController;
  const bool mirrored = nb < 0;
  const BandSetting bands = SetBands(std::fabs(nb));
  const auto draw = [&] {
    CoupledDraw d;
    d.wide = !(stdUniform.Random() > bands.w1);
    d.x = x.Random();
    d.quantile = QuantileWhileDrawing(x, d.x);
    d.y = stdUniform.Random();
    return d;
  };
  const auto map = [&](const CoupledDraw& d, double& xv, double& yv) {
    const double bw = d.wide ? bands.BW1 : bands.BW2;
    const int32_t count = d.wide ? bands.N1 : bands.N2;
    double v = SettledQuantile(x, d);
    if (mirrored) v = 1 - v;
    // A quantile of exactly 1 (or one that rounds up to the band count) uses the
    // last band; clamping before the conversion keeps a NaN from overflowing it.
    const double band = v / bw;
    const int32_t k = band >= count ? count - 1 : band > 0 ? static_cast<int32_t>(band) : 0;
    xv = d.x;
    yv = y.InverseCDF(k * bw + d.y * bw);
  };
  GenerateInBlocks<CoupledDraw>(state, emitter, draw, map);
}

}  // namespace duxel
