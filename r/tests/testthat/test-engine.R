# The fixtures' .In files are the control files of the program's runs whose
# data files are the fixtures beside them (duxel --seed ... --csv for pairs,
# the fixed format of 16 decimals for several variables).

test_that("quorv_sample for a fixed seed equals the program's data file", {
  cli <- read.csv(test_path("fixtures", "gen_pair.csv"))
  quorv_seed(2027)
  sample <- quorv_sample("Gamma(2,1)", "Poisson(3)", 200, controller = 0.5)
  expect_s3_class(sample, "data.frame")
  expect_named(sample, c("x", "y"))
  expect_identical(sample$x, as.double(cli$x))
  expect_identical(sample$y, as.double(cli$y))

  # SGE: the search, then the pairs at its controller (duxel --seed 11 --stream 2).
  cli <- read.csv(test_path("fixtures", "sge_pair.csv"))
  quorv_stream(11, 2)
  sample <- quorv_sample(quorv_dist("LogNormal(0,0.5)"), "Beta(2,5)", 150, target = 0.4, structure = "MIX")
  expect_identical(sample$x, cli$x)
  expect_identical(sample$y, cli$y)
  # The run's report: "Search result: RhoController, ComputedRho =    0.41201  0.4000".
  expect_within(attr(sample, "controller"), 0.41201, 5e-6)
})

test_that("quorv_sample_matrix for a fixed seed equals the program's data file", {
  cli <- as.matrix(read.table(test_path("fixtures", "gen_variables.txt")))
  quorv_seed(5)
  specs <- c(gamma = "Gamma(2,1)", lognormal = "LogNormal(0,0.5)", normal = "Normal(0,1)")
  targets <- matrix(c(1, 0.5, 0.3, 0.5, 1, 0.2, 0.3, 0.2, 1), 3)
  sample <- quorv_sample_matrix(specs, targets, 120, type = "spearman")
  expect_identical(colnames(sample), names(specs))
  # The file holds 16 decimals: half a unit of the last is its rounding.
  expect_within(unname(sample), unname(cli), 5e-17 + 4e-16)
})

test_that("the correlation, the limits and the controller agree with each other", {
  # Gamma(2,1) x Poisson(3) under NOR: the correlation at the controller the
  # search finds is the target, within the tolerance, and lies inside the limits.
  found <- quorv_controller("Gamma(2,1)", "Poisson(3)", 0.4, tolerance = 1e-5)
  expect_within(found[["correlation"]], 0.4, 1e-5)
  expect_equal(quorv_correlation("Gamma(2,1)", "Poisson(3)", found[["controller"]]), found[["correlation"]])
  limits <- quorv_limits("Gamma(2,1)", "Poisson(3)")
  expect_lt(limits[["minimum"]], 0)
  expect_gt(limits[["maximum"]], 0.4)
  expect_within(quorv_correlation("Gamma(2,1)", "Poisson(3)", 1), limits[["maximum"]], 1e-6)
  # Two normal marginals under NOR: the controller is the correlation itself.
  expect_within(quorv_correlation("Normal(0,1)", "Normal(5,2)", 0.3), 0.3, 1e-12)
})

test_that("a run-ending problem is an error with the program's text, after its warnings", {
  # Each text is what duxel writes to standard error for the same control file.
  cases <- list(
    list(call = quote(quorv_correlation("Cauchy(0,1)", "Normal(0,1)", 0.5)),
         text = "Halting because: The X distribution Cauchy(0,1) has infinite variance, so its Pearson correlation is undefined."),
    list(call = quote(quorv_controller("Normal(0,1)", "Exponential(1)", 0.99)),
         text = "Desired correlation not attainable.\nAttainable range: Minimum, Maximum, ApproxSteps = -0.9032 0.9032 0"),
    list(call = quote(quorv_sample("Normal(0,1)", "Normal(0,1)", 5, controller = 2)),
         text = "Halting because: NormalRho = 2 is outside -1..1."),
    list(call = quote(quorv_sample_matrix(c("Gamma(2,1)", "Poisson(3)"), diag(2), 10, type = "spearman")),
         text = paste("Halting because: The Spearman target of variables 1 and 2 needs continuous marginals:",
                      "Poisson(3) has atoms, whose ties change the measure. Give that pair a Pearson target instead.")),
    list(call = quote(quorv_sample_matrix(c("Gamma(2,1)", "Poisson(3)", "Normal(0,1)"), diag(2), 10)),
         text = "The target matrix is 2 x 2, expected 3 x 3 for 3 variables")
  )
  for (case in cases) {
    expect_error(suppressWarnings(eval(case$call)), case$text, fixed = TRUE)
  }
  expect_warning(try(quorv_correlation("Cauchy(0,1)", "Normal(0,1)", 0.5), silent = TRUE),
                 "Cauchy variance is infinite.", fixed = TRUE)
  # A warning's message may go on over several lines.
  expect_error(
    expect_warning(quorv_correlation("Gama(1)", "Normal(0,1)", 0.5),
                   "Unrecognized distribution family: Gama\nDid you mean Gamma?", fixed = TRUE),
    "Halting because: Cannot build the X distribution from: Gama(1)", fixed = TRUE)
})

test_that("the R arguments are checked before the engine runs", {
  expect_error(quorv_sample("Normal(0,1)", "Normal(0,1)", 10), "either target")
  expect_error(quorv_sample("Normal(0,1)", "Normal(0,1)", 10, target = 0.5, controller = 0.5), "either target")
  expect_error(quorv_sample("Normal(0,1)", "Normal(0,1)", 0, controller = 0.5), "n must be a whole number")
  expect_error(quorv_correlation("Normal(0,1)", "Normal(0,1)", 0.5, structure = "XYZ"), "should be one of")
  expect_error(quorv_limits(1, "Normal(0,1)"), "x must be a specification text")
  expect_error(quorv_sample_matrix(c("Normal(0,1)", "Normal(0,1)"), matrix(1:6, 2), 5), "square numeric matrix")
})
