library_draws <- read.csv(test_path("fixtures", "library_draws.csv"), stringsAsFactors = FALSE)

test_that("rquorv draws what the library draws from each stream of a seed", {
  # The fixture's draws come one specification after the other from one
  # stream, five each (tools/library_values.cc draws).
  for (stream in unique(library_draws$stream)) {
    rows <- library_draws[library_draws$stream == stream, ]
    quorv_stream(rows$seed[1], stream)
    for (spec in unique(rows$spec)) {
      expect_identical(rquorv(5, quorv_dist(spec)), rows$draw[rows$spec == spec], info = paste(spec, stream))
    }
  }
})

test_that("quorv_seed repeats the data and is stream 0 of its seed", {
  gamma <- quorv_dist("Gamma(2,1)")
  quorv_seed(7)
  first <- rquorv(20, gamma)
  quorv_stream(7, 0)
  expect_identical(rquorv(20, gamma), first)
  quorv_stream(7, 1)
  expect_false(any(rquorv(20, gamma) == first))
})

test_that("seeds and streams outside the program's ranges are refused", {
  cases <- list(list(-1, 0), list(2^32, 0), list(1.5, 0), list(1, 2^31), list(NA, 0), list("1", 0))
  for (case in cases) expect_error(quorv_stream(case[[1]], case[[2]]), "must be a whole number")
  expect_error(quorv_seed(-3), "seed must be a whole number from 0 to 4294967295")
})
