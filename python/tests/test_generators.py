"""quorv.Generator: reproducible streams, independent spawned streams, threads apart."""
import threading

import numpy as np
import pytest

import quorv


def test_a_stream_is_reproducible_and_continues():
    d = quorv.dist("Gamma(2,1)")
    a, b = quorv.Generator(7), quorv.Generator(7)
    first = d.rvs(100, rng=a)
    np.testing.assert_array_equal(first, d.rvs(100, rng=b))
    # Drawn in two calls, the values are the same stream.
    c = quorv.Generator(7)
    np.testing.assert_array_equal(np.concatenate([d.rvs(40, rng=c), d.rvs(60, rng=c)]), first)
    assert not np.array_equal(d.rvs(100, rng=a), first)
    assert not np.array_equal(d.rvs(100, rng=quorv.Generator(7, stream=1)), first)


def test_seeds_and_streams_take_the_cli_ranges():
    assert quorv.Generator(4294967295, stream=2147483647).stream == 2147483647
    for seed, stream in [(-1, 0), (2**32, 0), (1, -1), (1, 2**31)]:
        with pytest.raises(ValueError, match="must be a whole number from 0 to"):
            quorv.Generator(seed, stream=stream)


def test_spawned_streams_are_independent():
    parent = quorv.Generator(2027)
    children = parent.spawn(3) + parent.spawn(1)
    streams = [parent.stream] + [c.stream for c in children]
    assert len(set(streams)) == len(streams)
    assert [c.spawn_key for c in children] == [[0], [1], [2], [3]]
    grandchildren = children[0].spawn(2)
    assert grandchildren[0].spawn_key == [0, 0] and grandchildren[0].stream not in streams
    # Spawning is reproducible: the same parent gives the same children.
    again = quorv.Generator(2027).spawn(3)
    n = 20000
    u = quorv.dist("Uniform(0,1)")
    np.testing.assert_array_equal(u.rvs(50, rng=again[1]), u.rvs(50, rng=quorv.Generator(2027).spawn(2)[1]))
    draws = [u.rvs(n, rng=g) for g in [parent, *children[:3], grandchildren[0]]]
    # Uncorrelated draws have |r| below 5 standard errors (1/sqrt(n)) with certainty for practical purposes.
    r = np.corrcoef(draws)
    off = r[~np.eye(len(draws), dtype=bool)]
    assert np.all(np.abs(off) < 5 / np.sqrt(n)), r


# Objects every thread evaluates and draws from at once: a closed form, and
# composites whose numerical defaults fill caches as they go.
SHARED = [quorv.dist(s) for s in ("Gamma(2,1)", "Mixture(0.3,Normal(0,1),Exponential(2))", "ConvolutionIID(3,Exponential(1))")]


def draws_of(seed):
    """What one generator gives through the module's drawing calls, in a fixed order,
    with the shared objects' values at the draws' probabilities between them."""
    g = quorv.Generator(seed)
    u = quorv.dist("Uniform(0,1)")
    parts = []
    for _ in range(10):
        for d in SHARED:
            parts.append(d.rvs(200, rng=g))
            parts.append(d.ppf(u.rvs(50, rng=g)))
            parts.append(d.cdf(parts[-2]))
        parts.append(quorv.sample("Gamma(2,1)", "Poisson(3)", 0.5, 100, rng=g).ravel())
    return np.concatenate(parts)


def test_threads_with_their_own_generators_do_not_interfere():
    seeds = [11, 12, 13, 14]
    alone = {s: draws_of(s) for s in seeds}
    together = {}

    def draw(seed):
        together[seed] = draws_of(seed)

    threads = [threading.Thread(target=draw, args=(s,)) for s in seeds]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    for s in seeds:
        np.testing.assert_array_equal(together[s], alone[s])
