# The specification text of a marginal given as text or as a distribution.
spec_of <- function(marginal, what) {
  if (inherits(marginal, "quorv_dist")) return(marginal$spec)
  if (is.character(marginal) && length(marginal) == 1L && !is.na(marginal)) return(marginal)
  stop(sprintf("%s must be a specification text or a distribution made by quorv_dist()", what), call. = FALSE)
}

# A single number, or a whole number that fits the program's 32-bit fields.
one_number <- function(value, what) {
  if (!is.numeric(value) || length(value) != 1L || is.na(value)) {
    stop(sprintf("%s must be one number", what), call. = FALSE)
  }
  as.double(value)
}

whole_count <- function(value, what, smallest) {
  if (!is.numeric(value) || length(value) != 1L || is.na(value) || value != trunc(value) ||
      value < smallest || value > .Machine$integer.max) {
    stop(sprintf("%s must be a whole number from %d to %d", what, smallest, .Machine$integer.max), call. = FALSE)
  }
  as.integer(value)
}

quorv_correlation <- function(x, y, rho, structure = c("NOR", "MIX", "BAN"), steps = 0) {
  structure <- match.arg(structure)
  checked(.engine_correlation(spec_of(x, "x"), spec_of(y, "y"), one_number(rho, "rho"), structure,
                              whole_count(steps, "steps", 0L)))
}

quorv_limits <- function(x, y, steps = 0) {
  checked(.engine_limits(spec_of(x, "x"), spec_of(y, "y"), whole_count(steps, "steps", 0L)))
}

quorv_controller <- function(x, y, target, structure = c("NOR", "MIX", "BAN"), steps = 0, tolerance = 1e-4) {
  structure <- match.arg(structure)
  checked(.engine_controller(spec_of(x, "x"), spec_of(y, "y"), one_number(target, "target"), structure,
                             whole_count(steps, "steps", 0L), one_number(tolerance, "tolerance")))
}

quorv_sample <- function(x, y, n, target = NULL, controller = NULL, structure = c("NOR", "MIX", "BAN"),
                         steps = 0, tolerance = 1e-4) {
  structure <- match.arg(structure)
  if (is.null(target) == is.null(controller)) {
    stop("give either target (the correlation wanted) or controller (the setting to draw at)", call. = FALSE)
  }
  x <- spec_of(x, "x")
  y <- spec_of(y, "y")
  steps <- whole_count(steps, "steps", 0L)
  n <- whole_count(n, "n", 1L)
  if (!is.null(target)) {
    found <- checked(.engine_controller(x, y, one_number(target, "target"), structure, steps,
                                        one_number(tolerance, "tolerance")))
    controller <- found[["controller"]]
  }
  pairs <- checked(.engine_sample(x, y, one_number(controller, "controller"), structure, steps, n))
  sample <- data.frame(x = pairs[c(TRUE, FALSE)], y = pairs[c(FALSE, TRUE)])
  attr(sample, "controller") <- controller
  sample
}

quorv_sample_matrix <- function(specs, R, n, type = c("pearson", "spearman", "kendall"), tolerance = 1e-4) {
  type <- match.arg(type)
  if (is.list(specs)) specs <- vapply(specs, spec_of, "", what = "each of specs")
  if (!is.character(specs) || anyNA(specs)) {
    stop("specs must be specification texts or distributions made by quorv_dist()", call. = FALSE)
  }
  if (!is.numeric(R) || !is.matrix(R) || nrow(R) != ncol(R) || anyNA(R)) {
    stop("R must be a square numeric matrix of target correlations", call. = FALSE)
  }
  storage.mode(R) <- "double"
  n <- whole_count(n, "n", 1L)
  values <- checked(.engine_sample_matrix(unname(specs), unname(R), type, n, one_number(tolerance, "tolerance")))
  sample <- matrix(values, nrow = n, byrow = TRUE)
  colnames(sample) <- if (is.null(names(specs))) paste0("x", seq_along(specs)) else names(specs)
  sample
}
