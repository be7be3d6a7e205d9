# Absolute agreement: every element within `bound` of its reference (testthat's
# tolerance is relative to the values' size, which hides errors near 1).
expect_within <- function(actual, expected, bound, info = NULL) {
  difference <- max(abs(actual - expected))
  expect(isTRUE(difference <= bound),
         sprintf("largest difference %.3g exceeds %.3g%s", difference, bound,
                 if (is.null(info)) "" else paste0(" (", info, ")")))
  invisible(actual)
}
