"""The engine as functions: values, the CLI's data for the same seed, and the CLI's texts."""
import numpy as np
import pytest

import quorv


def test_known_correlations_and_limits():
    # Two Exponential(1): comonotone 1, antithetic 1 - pi^2/6 (closed form).
    lo, hi = quorv.limits("Exponential(1)", "Exponential(1)")
    assert hi == pytest.approx(1, abs=1e-6) and lo == pytest.approx(1 - np.pi**2 / 6, abs=1e-6)
    # Two normals under NOR: the correlation is the controller.
    assert quorv.correlation(quorv.dist("Normal(0,1)"), "Normal(3,2)", 0.35) == pytest.approx(0.35, abs=1e-9)
    rho = quorv.find_controller("Gamma(2,1)", "Poisson(3)", 0.4, tolerance=1e-6)
    assert quorv.correlation("Gamma(2,1)", "Poisson(3)", rho) == pytest.approx(0.4, abs=1e-6)


def test_sample_equals_the_cli_data_for_the_same_seed(tmp_path, duxel):
    (tmp_path / "pairs.In").write_text("Gamma(2,1)\nPoisson(3)\nMIX\nGEN\n0.6 50\n")
    run = duxel(tmp_path, ["--seed", "11", "--csv", "pairs"])
    assert run.returncode == 0, run.stderr
    cli = np.loadtxt(tmp_path / "pairs.Dat", delimiter=",", skiprows=1)
    pairs = quorv.sample("Gamma(2,1)", "Poisson(3)", 0.6, 50, structure="MIX", rng=quorv.Generator(11))
    assert pairs.shape == (50, 2)
    np.testing.assert_array_equal(pairs, cli)


def test_sample_matrix_equals_the_cli_data_for_the_same_seed(tmp_path, duxel):
    specs = ["Gamma(2,1)", "Poisson(3)", "Normal(0,1)"]
    control = "VARIABLES 3\n" + "\n".join(specs) + "\nNOR\nGEN\n0.0001 20 3 12\nPEARSON\n0.5\n0.3 0.2\n"
    (tmp_path / "rows.In").write_text(control)
    run = duxel(tmp_path, ["--seed", "5", "rows"])
    assert run.returncode == 0, run.stderr
    target = np.array([[1, 0.5, 0.3], [0.5, 1, 0.2], [0.3, 0.2, 1]])
    rows = quorv.sample_matrix(specs, target, 20, kind="pearson", rng=quorv.Generator(5))
    # The file holds 12 decimals.
    np.testing.assert_allclose(rows, np.loadtxt(tmp_path / "rows.Dat"), rtol=0, atol=5e-13)


@pytest.mark.parametrize(
    "call, error, text",
    [
        (lambda: quorv.find_controller("Exponential(1)", "Exponential(1)", -0.9), quorv.CorrelationError,
         "Desired correlation not attainable.\nAttainable range: Minimum, Maximum, ApproxSteps = -0.6449 1.0000 0"),
        (lambda: quorv.correlation("Cauchy(0,1)", "Normal(0,1)", 0.5), quorv.CorrelationError,
         "The X distribution Cauchy(0,1) has infinite variance, so its Pearson correlation is undefined."),
        (lambda: quorv.correlation("Gamma(2,1)", "Normal(0,1)", 1.5), ValueError, "NormalRho = 1.5 is outside -1..1."),
        (lambda: quorv.sample("Gamma(2,1)", "Nosuch(1)", 0.5, 10), ValueError,
         "Cannot build the Y distribution from: Nosuch(1)"),
        (lambda: quorv.sample_matrix(["Normal(0,1)"] * 3, np.where(np.eye(3) == 1, 1.0, -0.9), 5, max_repair=0.1),
         quorv.CorrelationError, "The nearest correlation matrix of the controllers moves a target by"),
        (lambda: quorv.sample_matrix(["Normal(0,1)", "Exponential(1)"], [[1, -0.95], [-0.95, 1]], 5),
         quorv.CorrelationError, "The target -0.95 of variables 1 and 2 (Normal(0,1) and Exponential(1)) is not attainable"),
        (lambda: quorv.sample("Gamma(2,1)", "Gamma(3,1)", 0.5, 10, structure="XYZ"), ValueError,
         'structure must be "NOR", "MIX" or "BAN"'),
    ],
)
def test_problems_raise_with_the_cli_text(call, error, text, capfd):
    with pytest.raises(error) as raised:
        call()
    assert text in str(raised.value)
    assert capfd.readouterr() == ("", "")


def test_a_stopped_search_raises_with_its_closest_evaluation():
    # The 50-step grid gives a correlation a hair off 0 at NormalRho 0: with
    # tolerance 0 the next step would repeat it, where the CLI ends with exit code 5.
    with pytest.raises(quorv.SearchStoppedError, match="Search stopped after 1 steps; closest: RhoController = 0") as e:
        quorv.find_controller("Exponential(2)", "Uniform(0,2)", 0, steps=50, tolerance=0)
    assert e.value.controller == 0
    assert e.value.correlation == quorv.correlation("Exponential(2)", "Uniform(0,2)", 0, steps=50)
