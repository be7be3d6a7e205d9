#!/usr/bin/python3
"""Reference values for the accuracy measurement of the families.

Run by hand (Debian's python3-scipy and python3-mpmath):

    /usr/bin/python3 bench/accuracy/references.py > bench/accuracy/references.tsv

Each row is: specification, kind, argument, reference value, reference
density (quantile rows only; 0 for a discrete family) and the call that gave
the value. Kinds: cdf (F at x), ppf (the quantile at p), mean, sd.
accuracy_measure (bench/) reads the table and prints each family's largest
errors: |CDF - reference|, a quantile's miss in probability
(|q - reference| times the reference density; exact match for a discrete
family) and the moments' relative error.
"""

import mpmath as mp
from scipy import stats

mp.mp.dps = 40

XS = [0.001, 0.01, 0.1, 0.25, 0.5, 0.75, 0.9, 0.99, 0.999]  # quantile levels of the x probes
PS = [1e-6, 1e-4, 0.01, 0.1, 0.3, 0.5, 0.7, 0.9, 0.99, 0.9999, 1 - 1e-6]


def emit(spec, kind, arg, value, density, source):
    print(f"{spec}\t{kind}\t{arg!r}\t{float(value)!r}\t{float(density)!r}\t{source}")


def scipy_rows(spec, dist, call, moments=True):
    """Rows from a frozen scipy distribution `dist`, written `call`."""
    for level in XS:
        x = float(dist.ppf(level))
        emit(spec, "cdf", x, dist.cdf(x), 0, f"{call}.cdf(x)")
    for p in PS:
        q = float(dist.ppf(p))
        emit(spec, "ppf", p, q, dist.pdf(q) if hasattr(dist, "pdf") else 0, f"{call}.ppf(p)")
    if moments:
        emit(spec, "mean", 0, dist.mean(), 0, f"{call}.mean()")
        emit(spec, "sd", 0, dist.std(), 0, f"{call}.std()")


def discrete_rows(spec, dist, call, xs):
    for x in xs:
        emit(spec, "cdf", x, dist.cdf(x), 0, f"{call}.cdf(x)")
    for p in PS:
        emit(spec, "ppf", p, dist.ppf(p), 0, f"{call}.ppf(p)")
    emit(spec, "mean", 0, dist.mean(), 0, f"{call}.mean()")
    emit(spec, "sd", 0, dist.std(), 0, f"{call}.std()")


def bisect_root(cdf, p, lo, hi):
    a, b = mp.mpf(lo), mp.mpf(hi)
    while b - a > mp.mpf(10) ** -20 * max(1, abs(b)):
        m = (a + b) / 2
        if cdf(m) >= p:
            b = m
        else:
            a = m
    return (a + b) / 2


def mp_rows(spec, cdf, pdf, lo, hi, mean, sd, source):
    """Rows from mpmath functions: the quantile by mp.findroot within [lo, hi]."""
    for level in XS:
        x = lo + (hi - lo) * level
        emit(spec, "cdf", x, cdf(mp.mpf(x)), 0, f"{source} cdf")
    for p in PS:
        q = bisect_root(cdf, p, lo, hi)
        emit(spec, "ppf", p, q, pdf(q), f"{source} bisection of cdf - p to 1e-20")
    emit(spec, "mean", 0, mean, 0, f"{source} mean")
    emit(spec, "sd", 0, sd, 0, f"{source} sd")


def main():
    s = stats
    table = [
        ("Uniform(2,5)", s.uniform(2, 3), "stats.uniform(2, 3)"),
        ("Triangular(0,1)", s.triang(0.5, 0, 1), "stats.triang(0.5, 0, 1)"),
        ("TriangularG(0,0.3,1)", s.triang(0.3, 0, 1), "stats.triang(0.3, 0, 1)"),
        ("Exponential(2)", s.expon(scale=0.5), "stats.expon(scale=0.5)"),
        ("Normal(0,1)", s.norm(), "stats.norm()"),
        ("ExGaussian(0,1,2)", s.exponnorm(0.5), "stats.exponnorm(0.5)"),
        ("ExGaussRat(0,1,0.5)", s.exponnorm(0.5), "stats.exponnorm(0.5)"),
        ("Gamma(3,2)", s.gamma(3, scale=0.5), "stats.gamma(3, scale=0.5)"),
        ("RNGamma(0.5,2)", s.gamma(0.5, scale=0.5), "stats.gamma(0.5, scale=0.5)"),
        ("RNGamma(2.5,1)", s.gamma(2.5), "stats.gamma(2.5)"),
        ("RNGamma(0.1,1)", s.gamma(0.1), "stats.gamma(0.1)"),
        ("LogNormal(0,0.5)", s.lognorm(0.5), "stats.lognorm(0.5)"),
        ("ChiSquare(3)", s.chi2(3), "stats.chi2(3)"),
        ("Beta(2,3)", s.beta(2, 3), "stats.beta(2, 3)"),
        ("Beta(0.5,0.5)", s.beta(0.5, 0.5), "stats.beta(0.5, 0.5)"),
        ("Beta(0.3,4)", s.beta(0.3, 4), "stats.beta(0.3, 4)"),
        ("F(5,10)", s.f(5, 10), "stats.f(5, 10)"),
        ("F(1,1)", s.f(1, 1), "stats.f(1, 1)"),
        ("t(5)", s.t(5), "stats.t(5)"),
        ("Weibull(2,1.5,-1)", s.weibull_min(1.5, loc=-1, scale=2), "stats.weibull_min(1.5, loc=-1, scale=2)"),
        ("Laplace(1,2)", s.laplace(1, 2), "stats.laplace(1, 2)"),
        ("Logistic(0,1.5)", s.logistic(0, 1.5), "stats.logistic(0, 1.5)"),
        ("Rayleigh(2)", s.rayleigh(scale=2), "stats.rayleigh(scale=2)"),
        ("ExtremeVal(1,2)", s.gumbel_r(1, 2), "stats.gumbel_r(1, 2)"),
        ("LinearTrans(Gamma(3,2),2,1)", s.gamma(3, loc=1, scale=1), "stats.gamma(3, loc=1, scale=1)"),
        ("ExpTrans(Normal(0,0.5))", s.lognorm(0.5), "stats.lognorm(0.5)"),
        ("LnTrans(LogNormal(0,0.5))", s.norm(0, 0.5), "stats.norm(0, 0.5)"),
        ("InverseTrans(Gamma(3,2))", s.invgamma(3, scale=2), "stats.invgamma(3, scale=2)"),
        ("PowerTrans(Exponential(1),2)", s.weibull_min(0.5), "stats.weibull_min(0.5)"),
        ("Truncated(Normal(0,1),-1,2)", s.truncnorm(-1, 2), "stats.truncnorm(-1, 2)"),
        # Geary's ratio by its normal approximation: the approximation itself is the reference here
        # (against the true ratio it is off by 0.23 in CDF at n = 5, 0.07 at n = 50, by simulation).
        ("Geary(25)", s.norm(0.7979, 0.2123 / 5), "stats.norm(0.7979, 0.2123/5)"),
        ("OrdBinary(1,2,Exponential(1),3,Exponential(2))", s.expon(scale=1 / 8), "stats.expon(scale=1/8)"),
    ]
    for spec, dist, call in table:
        scipy_rows(spec, dist, call)
    scipy_rows("Cauchy(5,2)", s.cauchy(5, 2), "stats.cauchy(5, 2)", moments=False)
    scipy_rows("t(1)", s.t(1), "stats.t(1)", moments=False)
    discrete_rows("Poisson(3.5)", s.poisson(3.5), "stats.poisson(3.5)", [0, 1, 2, 3, 4, 5, 7, 10, 14])

    # TruncatedP(Gamma(3,2),0.1,0.9): (F(x) - 0.1)/0.8 between the gamma's quantiles.
    g = s.gamma(3, scale=0.5)
    lo, hi = float(g.ppf(0.1)), float(g.ppf(0.9))
    for level in XS:
        x = lo + (hi - lo) * level
        emit("TruncatedP(Gamma(3,2),0.1,0.9)", "cdf", x, (g.cdf(x) - 0.1) / 0.8, 0, "(gamma(3, scale=0.5).cdf(x) - 0.1) / 0.8")
    for p in PS:
        q = float(g.ppf(0.1 + 0.8 * p))
        emit("TruncatedP(Gamma(3,2),0.1,0.9)", "ppf", p, q, g.pdf(q) / 0.8, "gamma(3, scale=0.5).ppf(0.1 + 0.8 p)")
    m1 = mp.quad(lambda t: t * g.pdf(float(t)), [lo, hi]) / 0.8
    m2 = mp.quad(lambda t: t * t * g.pdf(float(t)), [lo, hi]) / 0.8
    emit("TruncatedP(Gamma(3,2),0.1,0.9)", "mean", 0, m1, 0, "mp.quad(x gamma.pdf) / 0.8")
    emit("TruncatedP(Gamma(3,2),0.1,0.9)", "sd", 0, mp.sqrt(m2 - m1 * m1), 0, "mp.quad(x^2 gamma.pdf) / 0.8")

    # TruncatedP of a normal and of a logistic (a closed-form quantile) between their 0.1 and 0.9 quantiles.
    for spec, base, call in [("TruncatedP(Normal(0,1),0.1,0.9)", s.norm(), "stats.norm()"),
                             ("TruncatedP(Logistic(0,1),0.1,0.9)", s.logistic(), "stats.logistic()")]:
        a, z = float(base.ppf(0.1)), float(base.ppf(0.9))
        for level in XS:
            x = a + (z - a) * level
            emit(spec, "cdf", x, (base.cdf(x) - 0.1) / 0.8, 0, f"({call}.cdf(x) - 0.1) / 0.8")
        for p in PS:
            q = float(base.ppf(0.1 + 0.8 * p))
            emit(spec, "ppf", p, q, base.pdf(q) / 0.8, f"{call}.ppf(0.1 + 0.8 p)")
        m1 = mp.quad(lambda t: t * base.pdf(float(t)), [a, z]) / 0.8
        m2 = mp.quad(lambda t: t * t * base.pdf(float(t)), [a, z]) / 0.8
        emit(spec, "mean", 0, m1, 0, f"mp.quad(x {call}.pdf) / 0.8")
        emit(spec, "sd", 0, mp.sqrt(m2 - m1 * m1), 0, f"mp.quad(x^2 {call}.pdf) / 0.8")

    # ExpSum(1,3): the hypoexponential, in mpmath.
    r1, r2 = mp.mpf(1), mp.mpf(3)
    mp_rows("ExpSum(1,3)", lambda x: 1 - (r2 * mp.exp(-r1 * x) - r1 * mp.exp(-r2 * x)) / (r2 - r1),
            lambda x: r1 * r2 * (mp.exp(-r1 * x) - mp.exp(-r2 * x)) / (r2 - r1), 1e-8, 20,
            1 / r1 + 1 / r2, mp.sqrt(1 / r1**2 + 1 / r2**2), "mpmath hypoexponential(1, 3)")

    # ExpSumT(1,3,2): Exponential(1) cut to [0, 2] plus Exponential(3), by quadrature.
    c = mp.mpf(2)
    norm = 1 - mp.exp(-r1 * c)
    cut_pdf = lambda t: r1 * mp.exp(-r1 * t) / norm
    cdf_t = lambda x: mp.quad(lambda t: cut_pdf(t) * (1 - mp.exp(-r2 * (x - t))), [0, min(x, c)]) if x > 0 else 0
    pdf_t = lambda x: mp.quad(lambda t: cut_pdf(t) * r2 * mp.exp(-r2 * (x - t)), [0, min(x, c)]) if x > 0 else 0
    cut_mean = mp.quad(lambda t: t * cut_pdf(t), [0, c])
    cut_var = mp.quad(lambda t: (t - cut_mean) ** 2 * cut_pdf(t), [0, c])
    mp_rows("ExpSumT(1,3,2)", cdf_t, pdf_t, 1e-8, 8, cut_mean + 1 / r2, mp.sqrt(cut_var + 1 / r2**2),
            "mpmath quad of cut Exponential(1) on [0,2] convolved with Exponential(3)")

    # Cosine: density cos x on [0, pi/2].
    mp_rows("Cosine", mp.sin, mp.cos, 0, float(mp.pi / 2), mp.pi / 2 - 1, mp.sqrt(mp.pi - 3), "mpmath sin")

    # Convolution(Uniform(0,1),Exponential(1)).
    conv_cdf = lambda x: mp.quad(lambda u: 1 - mp.exp(-(x - u)), [0, min(x, 1)]) if x > 0 else 0
    conv_pdf = lambda x: mp.quad(lambda u: mp.exp(-(x - u)), [0, min(x, 1)]) if x > 0 else 0
    mp_rows("Convolution(Uniform(0,1),Exponential(1))", conv_cdf, conv_pdf, 1e-8, 20, mp.mpf(1.5),
            mp.sqrt(mp.mpf(1) / 12 + 1), "mpmath quad of Uniform(0,1) convolved with Exponential(1)")

    # OrdExp(2,5,1): the 2nd smallest of 5 standard exponentials, Beta(2, 4) of 1 - e^-x.
    b = s.beta(2, 4)
    ordexp_cdf = lambda x: mp.betainc(2, 4, 0, 1 - mp.exp(-x), regularized=True)
    ordexp_pdf = lambda x: mp.exp(-x) * mp.mpf(b.pdf(float(1 - mp.exp(-x))))
    mean = mp.mpf(1) / 5 + mp.mpf(1) / 4
    var = mp.mpf(1) / 25 + mp.mpf(1) / 16
    mp_rows("OrdExp(2,5,1)", ordexp_cdf, ordexp_pdf, 1e-8, 20, mean, mp.sqrt(var),
            "mpmath betainc(2, 4, 1 - e^-x)")


def table_rows(spec, values, probs, source, xs, steps=None):
    """A discrete table: exact sums of the file's probabilities in mpmath; the
    CDF steps at `steps` (the values themselves unless given)."""
    cum = [mp.fsum(probs[: i + 1]) for i in range(len(probs))]
    steps = steps or values
    for x in xs:
        emit(spec, "cdf", x, min(1, mp.fsum(pr for v, pr in zip(steps, probs) if v <= x)), 0, source)
    for p in PS:
        i = next((i for i, c in enumerate(cum) if c >= p), len(values) - 1)
        emit(spec, "ppf", p, values[i], 0, source)
    total = mp.fsum(probs)
    mean = mp.fsum(v * pr for v, pr in zip(values, probs))
    second = mp.fsum(v * v * pr for v, pr in zip(values, probs))
    # The family's moments are the raw sums (the probabilities as given).
    emit(spec, "mean", 0, mean, 0, source + " sum of v p")
    emit(spec, "sd", 0, mp.sqrt(second - mean * mean), 0, source + " sums of v p, v^2 p")
    del total


def more_rows():
    emit("Constant(2.5)", "cdf", 2, 0, 0, "point mass")
    emit("Constant(2.5)", "cdf", 2.5, 1, 0, "point mass")
    for p in PS:
        emit("Constant(2.5)", "ppf", p, 2.5, 0, "point mass")
    emit("Constant(2.5)", "mean", 0, 2.5, 0, "point mass")
    emit("Constant(2.5)", "sd", 0, 0, 0, "point mass")
    # examples/dice.vals: the sums of two dice, probabilities as written in the file.
    dice = [mp.mpf(t) for t in ["0.0277777777778", "0.0555555555556", "0.0833333333333", "0.111111111111",
                                "0.138888888889", "0.166666666667", "0.138888888889", "0.111111111111",
                                "0.0833333333333", "0.0555555555556", "0.0277777777778"]]
    table_rows("Vals(examples/dice.vals)", list(range(2, 13)), dice, "mpmath sums of examples/dice.vals",
               [1, 2, 3.5, 7, 9.9, 12, 13])
    # examples/scores.bins: ten bins of 10 on [0, 100], the values their midpoints.
    scores = [mp.mpf(t) for t in ["0.01", "0.02", "0.05", "0.10", "0.17", "0.22", "0.19", "0.13", "0.08", "0.03"]]
    table_rows("Bins(examples/scores.bins)", [5 + 10 * i for i in range(10)], scores,
               "mpmath sums of examples/scores.bins", [5, 25, 50, 74.9, 95], [10 * i for i in range(10)])


if __name__ == "__main__":
    main()
    more_rows()
