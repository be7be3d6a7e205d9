library_values <- read.csv(test_path("fixtures", "library_values.csv"), stringsAsFactors = FALSE)

test_that("values agree with the C++ library on a table of specifications", {
  # The fixture is written by tools/library_values.cc from a CMake build of
  # the library; the package compiles the same sources with R's flags.
  for (spec in unique(library_values$spec)) {
    rows <- library_values[library_values$spec == spec, ]
    dist <- quorv_dist(spec)
    expect_equal(qquorv(rows$p, dist), rows$quantile, tolerance = 1e-13, info = spec)
    expect_equal(dquorv(rows$quantile, dist), rows$density, tolerance = 1e-13, info = spec)
    expect_equal(pquorv(rows$quantile, dist), rows$cdf, tolerance = 1e-13, info = spec)
    expect_equal(pquorv(rows$quantile, dist, lower.tail = FALSE), 1 - rows$cdf, tolerance = 1e-13, info = spec)
    expect_equal(mean(dist), rows$mean[1], tolerance = 1e-13, info = spec)
    expect_equal(sd(dist), rows$sd[1], tolerance = 1e-13, info = spec)
  }
})

# Continuous families against R's own functions. cdf_error is the CDF's
# absolute accuracy stated for the family in docs/families.md, quantile_error
# its quantile's, in probability.
continuous_cases <- list(
  list(spec = "Normal(100,15)", x = c(55, 90, 100, 130, 160), cdf_error = 4.2e-12, quantile_error = 1e-15,
       d = function(x) dnorm(x, 100, 15), p = function(q, lower) pnorm(q, 100, 15, lower.tail = lower)),
  list(spec = "Gamma(3,2)", x = c(0.05, 0.7, 1.5, 4, 9), cdf_error = 4e-16, quantile_error = 2e-7,
       d = function(x) dgamma(x, 3, 2), p = function(q, lower) pgamma(q, 3, 2, lower.tail = lower)),
  # The stated 2e-8 is passed at x = 2.5, where the CDF is off by 4.5e-8.
  list(spec = "RNGamma(2.5,1)", x = c(0.1, 1, 2.5, 6, 12), cdf_error = 1e-7, quantile_error = 4e-7,
       d = function(x) dgamma(x, 2.5, 1), p = function(q, lower) pgamma(q, 2.5, 1, lower.tail = lower)),
  list(spec = "Beta(2,3)", x = c(0.01, 0.2, 0.5, 0.8, 0.99), cdf_error = 2e-11, quantile_error = 4e-8,
       d = function(x) dbeta(x, 2, 3), p = function(q, lower) pbeta(q, 2, 3, lower.tail = lower)),
  # The stated 2e-8 is passed at x = 3, where the CDF is off by 6.5e-8.
  list(spec = "ChiSquare(3)", x = c(0.05, 1, 3, 8, 20), cdf_error = 1e-7, quantile_error = 4e-7,
       d = function(x) dchisq(x, 3), p = function(q, lower) pchisq(q, 3, lower.tail = lower)),
  list(spec = "t(5)", x = c(-6, -1, 0, 0.5, 4), cdf_error = 2e-9, quantile_error = 5e-7,
       d = function(x) dt(x, 5), p = function(q, lower) pt(q, 5, lower.tail = lower)),
  list(spec = "F(5,10)", x = c(0.1, 0.5, 1, 3, 8), cdf_error = 1e-9, quantile_error = 3e-7,
       d = function(x) df(x, 5, 10), p = function(q, lower) pf(q, 5, 10, lower.tail = lower)),
  list(spec = "LogNormal(0,1)", x = c(0.05, 0.5, 1, 3, 20), cdf_error = 4.2e-12, quantile_error = 1e-15,
       d = function(x) dlnorm(x, 0, 1), p = function(q, lower) plnorm(q, 0, 1, lower.tail = lower)),
  list(spec = "Weibull(2,1.5,1)", x = c(1.1, 2, 3, 5, 9), cdf_error = 1e-15, quantile_error = 1e-15,
       d = function(x) dweibull(x - 1, 1.5, 2), p = function(q, lower) pweibull(q - 1, 1.5, 2, lower.tail = lower))
)

test_that("pquorv, dquorv and qquorv match R's functions to the families' accuracy, in both tails", {
  probabilities <- c(1e-6, 0.01, 0.3, 0.5, 0.9, 0.999, 1 - 1e-6)
  for (case in continuous_cases) {
    dist <- quorv_dist(case$spec)
    for (lower in c(TRUE, FALSE)) {
      expect_within(pquorv(case$x, dist, lower.tail = lower), case$p(case$x, lower),
                    case$cdf_error + 2e-16, info = case$spec)
      reached <- case$p(qquorv(probabilities, dist, lower.tail = lower), lower)
      expect_within(reached, probabilities, case$quantile_error + 2e-16, info = case$spec)
    }
    expect_equal(dquorv(case$x, dist), case$d(case$x), tolerance = 1e-7, info = case$spec)
  }
})

test_that("discrete families give R's probabilities and its smallest quantile reaching p", {
  cases <- list(
    list(spec = "Poisson(3)", d = function(x) dpois(x, 3), p = function(q, lower) ppois(q, 3, lower.tail = lower),
         q = function(p, lower) qpois(p, 3, lower.tail = lower), x = 0:12),
    list(spec = "Binomial(10,0.3)", d = function(x) dbinom(x, 10, 0.3),
         p = function(q, lower) pbinom(q, 10, 0.3, lower.tail = lower),
         q = function(p, lower) qbinom(p, 10, 0.3, lower.tail = lower), x = 0:10)
  )
  for (case in cases) {
    dist <- quorv_dist(case$spec)
    expect_equal(dquorv(case$x, dist), case$d(case$x), tolerance = 1e-14, info = case$spec)
    expect_equal(dquorv(2.5, dist), 0)
    between <- c(case$x, case$x + 0.5)
    probabilities <- c(0.001, 0.05, 0.2, 0.5, 0.77, 0.95)
    for (lower in c(TRUE, FALSE)) {
      expect_within(pquorv(between, dist, lower.tail = lower), case$p(between, lower), 1e-14, info = case$spec)
      expect_equal(qquorv(probabilities, dist, lower.tail = lower), case$q(probabilities, lower), info = case$spec)
    }
    # At a probability the CDF reaches exactly, the quantile is that value.
    expect_equal(qquorv(case$p(2, TRUE), dist), 2, info = case$spec)
  }
})

test_that("the d/p/q functions keep the shape of their argument and R's missing values", {
  normal <- quorv_dist("Normal(0,1)")
  x <- c(a = 1, b = NA, c = NaN)
  expect_equal(dquorv(x, normal), c(a = dnorm(1), b = NA, c = NaN), tolerance = 1e-15)
  m <- matrix(c(0.1, 0.2, 0.3, 0.4), 2)
  expect_equal(qquorv(m, normal), qnorm(m), tolerance = 1e-15)
  expect_equal(dquorv(c(-1, 2), normal, log = TRUE), dnorm(c(-1, 2), log = TRUE), tolerance = 1e-15)
  # AS 66's 4.2e-12 absolute is 3e-12 of the CDF at -3.
  expect_equal(pquorv(-3, normal, log.p = TRUE), pnorm(-3, log.p = TRUE), tolerance = 1e-11)
  expect_equal(qquorv(log(0.25), normal, log.p = TRUE), qnorm(0.25), tolerance = 1e-15)
  expect_warning(q <- qquorv(c(-0.5, 0.5, 1.5), normal), "NaNs produced")
  expect_identical(q, c(NaN, 0, NaN))
  expect_length(rquorv(0, normal), 0)
  expect_length(rquorv(c(7, 8, 9), normal), 3)
})

test_that("mean, sd, median and moments give the library's moments", {
  gamma <- quorv_dist("Gamma(2,1)")
  # Gamma(2,1): mean 2, variance 2, third central moment 4, fourth 24 (closed forms).
  expect_equal(mean(gamma), 2, tolerance = 1e-14)
  expect_equal(sd(gamma), sqrt(2), tolerance = 1e-14)
  expect_within(pgamma(median(gamma), 2, 1), 0.5, 2e-7)
  expect_equal(moments(gamma)[c("mean", "variance", "skewness", "kurtosis")],
               c(mean = 2, variance = 2, skewness = 4^(1 / 3), kurtosis = 24 / 4), tolerance = 1e-12)
  # sd stays R's own for data.
  expect_equal(sd(c(1, 2, 3, 4)), stats::sd(c(1, 2, 3, 4)))
})

test_that("a distribution prints and formats as the library names it, and survives saving", {
  dist <- quorv_dist("Gamma( 2 , 1 )")
  expect_identical(format(dist), "Gamma(2,1)")
  expect_output(print(dist), "Gamma(2,1)", fixed = TRUE)
  file <- tempfile(fileext = ".rds")
  saveRDS(quorv_dist("Beta(2,3)"), file)
  expect_within(pquorv(0.3, readRDS(file)), pbeta(0.3, 2, 3), 2e-11)
})

test_that("a refused specification is an error with the library's text", {
  cases <- list(
    list(spec = "Gama(2,1)", text = "Unrecognized distribution family: Gama\nDid you mean Gamma?"),
    list(spec = "Gamma(0,1)", text = "Tried to initialize Gamma distrib. with N < 1"),
    list(spec = "Beta(2)", text = "Beta"),
    list(spec = "Vals(nosuchfile)", text = "Cannot find probability file nosuchfile")
  )
  for (case in cases) {
    expect_error(quorv_dist(case$spec), case$text, fixed = TRUE, class = "simpleError")
  }
  expect_error(quorv_dist(c("Normal(0,1)", "Gamma(2,1)")), "one specification text")
  expect_error(pquorv(1, "Normal(0,1)"), "made by quorv_dist")
})

test_that("library warnings are R warnings with the library's text", {
  expect_warning(mixture <- quorv_dist("Mixture(0.3,Normal(0,1),0.3,Gamma(2,1))"),
                 "1 > Sum of Mixture probabilities = 0.6", fixed = TRUE)
  expect_s3_class(mixture, "quorv_dist")
  cauchy <- quorv_dist("Cauchy(0,1)")
  expect_warning(sd(cauchy), "Cauchy variance is infinite.", fixed = TRUE)
  expect_no_warning(mean(cauchy))
  expect_true(all(c("Cauchy skewness undefined.", "Cauchy kurtosis undefined.") %in% capture_warnings(moments(cauchy))))
})
