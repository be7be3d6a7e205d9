"""The module's speed against scipy on the same work.

  ppf of 10^6 probabilities for Gamma(2,1) against scipy.stats.gamma(2).ppf;
  sample of 10^6 pairs (Gamma(2,1), Poisson(3), NOR at the controller of
  Pearson 0.5) against a numpy/scipy NORTA of the same pairs: correlated
  standard normals mapped through norm.cdf and each marginal's ppf.

Run from the repository root after `cmake --build --preset python`:
  /usr/bin/python3 python/bench/speed.py [repeats]
Prints the best time of each and the ratio.
"""
import os
import pathlib
import sys
import time

import numpy as np
import scipy.stats

REPO = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(pathlib.Path(os.environ.get("QUORV_BUILD_DIR", REPO / "build" / "python")) / "python"))
import quorv  # noqa: E402

N = 1_000_000


def best(f, repeats):
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        f()
        times.append(time.perf_counter() - start)
    return min(times)


def norta(rho, n, seed):
    rng = np.random.default_rng(seed)
    z1 = rng.standard_normal(n)
    z2 = rho * z1 + np.sqrt(1 - rho * rho) * rng.standard_normal(n)
    return np.column_stack([scipy.stats.gamma(2).ppf(scipy.stats.norm.cdf(z1)),
                            scipy.stats.poisson(3).ppf(scipy.stats.norm.cdf(z2))])


def main():
    repeats = int(sys.argv[1]) if len(sys.argv) > 1 else 3
    p = np.random.default_rng(1).random(N)
    gamma = quorv.dist("Gamma(2,1)")
    rows = []
    rows.append(("ppf, 10^6 probabilities, Gamma(2,1)", best(lambda: gamma.ppf(p), repeats),
                 best(lambda: scipy.stats.gamma(2).ppf(p), repeats)))
    rho = quorv.find_controller("Gamma(2,1)", "Poisson(3)", 0.5)
    gen = quorv.Generator(1)
    rows.append(("sample, 10^6 pairs, Gamma(2,1) x Poisson(3), NOR",
                 best(lambda: quorv.sample("Gamma(2,1)", "Poisson(3)", rho, N, rng=gen), repeats),
                 best(lambda: norta(rho, N, 1), repeats)))
    print(f"{'work':52} {'quorv s':>9} {'scipy s':>9} {'quorv/scipy':>12}")
    for name, ours, theirs in rows:
        print(f"{name:52} {ours:9.3f} {theirs:9.3f} {ours / theirs:12.2f}")


if __name__ == "__main__":
    main()
