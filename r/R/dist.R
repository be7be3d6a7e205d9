quorv_dist <- function(spec) {
  if (!is.character(spec) || length(spec) != 1L || is.na(spec)) {
    stop("spec must be one specification text, such as \"Gamma(2,1)\"", call. = FALSE)
  }
  pointer <- checked(.dist_build(spec))
  # The library's object is held in an environment, which every copy of the
  # distribution shares.
  handle <- new.env(parent = emptyenv())
  handle$pointer <- pointer
  structure(list(spec = spec, name = attr(pointer, "name"),
                 discrete = attr(pointer, "discrete"), handle = handle),
            class = "quorv_dist")
}

# The library's object of a distribution; one read back from a file (whose
# pointer did not survive) is built again from its specification, once.
object_of <- function(dist) {
  if (!inherits(dist, "quorv_dist")) {
    stop("dist must be a distribution made by quorv_dist()", call. = FALSE)
  }
  if (!.dist_live(dist$handle$pointer)) {
    dist$handle$pointer <- checked(.dist_build(dist$spec), sys.call(-1L))
  }
  dist$handle$pointer
}

# Doubles with the names, dimensions and other attributes of `x`, which the
# d/p/q functions keep, as R's own do.
doubles_of <- function(x) {
  if (!is.numeric(x) && !is.logical(x)) stop("non-numeric argument to mathematical function", call. = FALSE)
  storage.mode(x) <- "double"
  x
}

dquorv <- function(x, dist, log = FALSE) {
  density <- checked(.dist_density(object_of(dist), doubles_of(x)))
  if (log) base::log(density) else density
}

pquorv <- function(q, dist, lower.tail = TRUE, log.p = FALSE) {
  p <- checked(.dist_cdf(object_of(dist), doubles_of(q), isTRUE(lower.tail)))
  if (log.p) base::log(p) else p
}

qquorv <- function(p, dist, lower.tail = TRUE, log.p = FALSE) {
  p <- doubles_of(p)
  if (log.p) p <- exp(p)
  x <- checked(.dist_quantile(object_of(dist), p, isTRUE(lower.tail)))
  if (any(is.nan(x) & !is.nan(p))) warning(simpleWarning("NaNs produced", sys.call()))
  x
}

rquorv <- function(n, dist) {
  if (length(n) > 1L) n <- length(n)
  if (!is.numeric(n) || length(n) != 1L || is.na(n) || n < 0) {
    stop("invalid arguments: n must be a count", call. = FALSE)
  }
  checked(.dist_random(object_of(dist), as.double(trunc(n))))
}

moments <- function(x, ...) UseMethod("moments")

moments.quorv_dist <- function(x, ...) {
  moment_values(x, c("mean", "variance", "sd", "skewness", "rel_skewness", "kurtosis", "median"), sys.call())
}

moment_values <- function(dist, which, call) {
  checked(.dist_moments(object_of(dist), which), call)
}

mean.quorv_dist <- function(x, ...) {
  unname(moment_values(x, "mean", sys.call()))
}

# stats::sd is not generic; this generic keeps it for everything else.
sd <- function(x, ...) UseMethod("sd")

sd.default <- function(x, na.rm = FALSE, ...) stats::sd(x, na.rm = na.rm)

sd.quorv_dist <- function(x, ...) {
  unname(moment_values(x, "sd", sys.call()))
}

median.quorv_dist <- function(x, na.rm = FALSE, ...) {
  unname(moment_values(x, "median", sys.call()))
}

format.quorv_dist <- function(x, ...) {
  x$name
}

print.quorv_dist <- function(x, ...) {
  cat("<quorv distribution> ", format(x), "\n", sep = "")
  invisible(x)
}
