"""quorv.dist: the C++ library's values, numpy's broadcasting, refusals and warnings."""
import warnings

import numpy as np
import pytest
import scipy.stats

import quorv

# Specifications of each kind: closed forms, a count, numerical defaults, nested and a probability file.
SPECS = [
    "Gamma(2,1)",
    "Normal(100,15)",
    "Poisson(3)",
    "Beta(2,5)",
    "Mixture(0.3,Normal(0,1),Exponential(2))",
    "ConvolutionIID(3,Exponential(1))",
    "Vals(examples/dice.vals)",
]
POINTS = [0.5, 2.0, 7.0]
PROBABILITIES = [0.01, 0.5, 0.99]


@pytest.mark.parametrize("spec", SPECS)
def test_values_equal_the_cpp_library_bit_for_bit(spec, reference_values, monkeypatch):
    import conftest

    monkeypatch.chdir(conftest.REPO)
    rows = [(f, x, spec) for f in ("pdf", "cdf", "sf") for x in POINTS]
    rows += [("ppf", p, spec) for p in PROBABILITIES]
    rows += [("moment", k, spec) for k in (1, 2, 3)]
    rows += [("mean", 0, spec), ("var", 0, spec), ("std", 0, spec)]
    expected = reference_values(rows)
    d = quorv.dist(spec)
    got = []
    for f in ("pdf", "cdf", "sf"):
        got += list(getattr(d, f)(np.array(POINTS)))
    got += list(d.ppf(PROBABILITIES))
    got += list(d.moment([1, 2, 3]))
    got += [d.mean(), d.var(), d.std()]
    assert [x.hex() for x in map(float, got)] == [x.hex() for x in expected]
    # The draws of a generator equal the library's from the same seeds.
    assert list(d.rvs(5, rng=quorv.Generator(99))) == reference_values([("rvs", 99, spec)])


def test_values_agree_with_scipy():
    # scipy.stats.gamma(2).cdf / .ppf and poisson(3).pmf on the same points.
    g = quorv.dist("Gamma(2,1)")
    np.testing.assert_allclose(g.cdf([0.5, 2.0, 7.0]), scipy.stats.gamma(2).cdf([0.5, 2.0, 7.0]), rtol=1e-9)
    np.testing.assert_allclose(g.ppf([0.01, 0.5, 0.99]), scipy.stats.gamma(2).ppf([0.01, 0.5, 0.99]), rtol=1e-5)
    np.testing.assert_allclose(quorv.dist("Poisson(3)").pdf([0, 3, 9]), scipy.stats.poisson(3).pmf([0, 3, 9]), rtol=1e-12)
    assert g.support() == (pytest.approx(0, abs=1e-7), pytest.approx(scipy.stats.gamma(2).ppf(0.99999999)))


# Inputs of every shape numpy accepts; each output must have scipy's shape and type.
BROADCAST_INPUTS = [
    2,
    2.5,
    np.float64(2.5),
    np.array(2.0),
    [0.5, 2.0],
    [[0.5], [2.0]],
    np.linspace(0.1, 5, 6).reshape(2, 3),
    np.arange(12, dtype=float).reshape(3, 4)[:, ::2],
    np.arange(1, 4),
    np.empty((0, 3)),
    np.full((2, 1, 3), 1.5, dtype=np.float32),
]


@pytest.mark.parametrize("x", BROADCAST_INPUTS, ids=lambda x: f"{type(x).__name__}{np.shape(x)}")
def test_broadcasting_follows_scipy(x):
    d, ref = quorv.dist("Gamma(2,1)"), scipy.stats.gamma(2)
    for ours, theirs in [(d.cdf(x), ref.cdf(x)), (d.sf(x), ref.sf(x)), (d.pdf(x), ref.pdf(x))]:
        assert np.shape(ours) == np.shape(theirs)
        assert isinstance(ours, float) == np.isscalar(theirs)
        np.testing.assert_allclose(ours, theirs, rtol=1e-6)
    q = np.clip(np.asarray(x, dtype=float) / 10, 0, 1)
    assert np.shape(d.ppf(q)) == np.shape(ref.ppf(q))
    # Elementwise: each value is the method's value of that element alone.
    flat = np.asarray(x, dtype=float).ravel()
    np.testing.assert_array_equal(np.ravel(d.cdf(x)), [d.cdf(float(v)) for v in flat])


def test_moments_and_draws_take_shapes():
    d = quorv.dist("Gamma(2,1)")
    np.testing.assert_array_equal(d.moment(np.array([[1], [2]])), [[2.0], [6.0]])
    assert type(d.moment(3)) is float
    assert type(d.rvs()) is float and d.rvs(4).shape == (4,) and d.rvs((2, 3)).shape == (2, 3)
    assert d.rvs(0).shape == (0,)
    with pytest.raises(ValueError, match="whole number"):
        d.moment(1.5)
    with pytest.raises(TypeError):
        d.cdf("two")


@pytest.mark.parametrize(
    "spec, text",
    [
        ("Gamma(-1,1)", "Tried to initialize Gamma distrib. with N < 1"),
        ("Nosuch(1)", "Unrecognized distribution family: Nosuch"),
        ("Gamma(2", "Could not parse"),
    ],
)
def test_a_refused_specification_raises_value_error_with_its_text(spec, text):
    with pytest.raises(ValueError) as error:
        quorv.dist(spec)
    assert text in str(error.value)


def test_an_evaluation_that_ends_the_run_raises_numerical_error(capfd):
    # The CLI ends with exit code 7 here: nothing was computed.
    mixed = quorv.dist("Convolution(Normal(0,1),Poisson(3))")
    assert mixed.mean() == 3.0
    with pytest.raises(quorv.NumericalError, match="^Quorv cannot yet compute PDFs for mixed convolutions.$"):
        mixed.cdf([1.0, 2.0])
    # The module goes on: the next call runs as usual.
    assert quorv.dist("Gamma(2,1)").mean() == 2.0
    assert capfd.readouterr() == ("", "")


def test_messages_become_warnings_not_stderr(capfd):
    with pytest.warns(quorv.QuorvWarning, match="Cauchy variance is infinite."):
        assert quorv.dist("Cauchy(0,1)").var() == np.inf
    with pytest.warns(quorv.QuorvWarning, match="Illegal probability"):
        quorv.dist("Cauchy(0,1)").ppf(1.5)
    with warnings.catch_warnings():
        warnings.simplefilter("error", quorv.QuorvWarning)
        with pytest.raises(quorv.QuorvWarning):
            quorv.dist("Cauchy(0,1)").var()
    assert capfd.readouterr() == ("", "")
