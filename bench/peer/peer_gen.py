#!/usr/bin/python3
"""The same GEN a user would write with numpy and scipy: correlated normal
pairs, Phi, each marginal's ppf, and savetxt with duxel's compact text (four
significant digits). It is the peer that bench/peer/compare.sh times beside
duxel; it is run by hand, never by CI or a test.

    peer_gen.py X Y RHO N OUT      (X and Y as written in a control file)

Only the marginals of the comparison are known. The mixture, the
exponentially modified normal and the convolution have no ppf worth timing
(scipy's generic root finding takes minutes), so they are inverted by
interpolating a CDF table of 2^18 points, as a user in a hurry would.
"""
import sys

import numpy as np
from scipy import stats

TABLE_POINTS = 2 ** 18


def tabulated_ppf(cdf, lo, hi):
    """A ppf by linear interpolation of the CDF on TABLE_POINTS points of [lo, hi]."""
    xs = np.linspace(lo, hi, TABLE_POINTS)
    ps = np.maximum.accumulate(cdf(xs))
    return lambda u: np.interp(u, ps, xs)


def mixture_ppf():
    normal, gamma = stats.norm(0, 1), stats.gamma(2)
    return tabulated_ppf(lambda x: 0.3 * normal.cdf(x) + 0.7 * gamma.cdf(x), -9, 40)


def convolution_ppf():
    # Normal(0,1) + Exponential(1) is the exponentially modified normal with K = 1.
    law = stats.exponnorm(1.0)
    return tabulated_ppf(law.cdf, -9, 45)


MARGINALS = {
    "Normal(0,1)": lambda: stats.norm(0, 1).ppf,
    "Weibull(1,2,0)": lambda: stats.weibull_min(2, scale=1).ppf,
    "Poisson(100)": lambda: stats.poisson(100).ppf,
    "Gamma(2,1)": lambda: stats.gamma(2, scale=1).ppf,
    "LogNormal(0,0.5)": lambda: stats.lognorm(0.5).ppf,
    "Beta(2,3)": lambda: stats.beta(2, 3).ppf,
    "t(10)": lambda: stats.t(10).ppf,
    "Mixture(0.3,Normal(0,1),0.7,Gamma(2,1))": mixture_ppf,
    # ExGaussian(Mu,Sigma,Rate) is exponnorm(K = 1/(Sigma*Rate), loc=Mu, scale=Sigma).
    "ExGaussian(0,1,10)": lambda: tabulated_ppf(stats.exponnorm(0.1).cdf, -9, 12),
    "Convolution(Normal(0,1),Exponential(1))": convolution_ppf,
}


def main():
    x_name, y_name, rho, n, out = sys.argv[1], sys.argv[2], float(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
    ppf_x, ppf_y = MARGINALS[x_name](), MARGINALS[y_name]()
    rng = np.random.default_rng(12345)
    z = rng.multivariate_normal([0, 0], [[1, rho], [rho, 1]], size=n)
    u = stats.norm.cdf(z)
    pairs = np.column_stack([ppf_x(u[:, 0]), ppf_y(u[:, 1])])
    np.savetxt(out, pairs, fmt="%.4g")


if __name__ == "__main__":
    main()
