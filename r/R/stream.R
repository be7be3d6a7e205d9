quorv_seed <- function(seed) {
  quorv_stream(seed, 0)
}

quorv_stream <- function(seed, stream) {
  .quorv_set_stream(whole_number(seed, "seed", 4294967295),
                    whole_number(stream, "stream", 2147483647))
  invisible(NULL)
}

# A single whole number from 0 to `largest`, as the program's options take.
whole_number <- function(value, what, largest) {
  if (!is.numeric(value) || length(value) != 1L || is.na(value) ||
      value != trunc(value) || value < 0 || value > largest) {
    stop(sprintf("%s must be a whole number from 0 to %.0f", what, largest), call. = FALSE)
  }
  as.double(value)
}
