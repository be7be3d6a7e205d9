# A compiled call returns its value with the library's warnings and its
# error as attributes; these become R warnings and an R error in the user's
# call, with the library's own text.
# The warnings come first, as the program writes them before its halt.
checked <- function(value, call = sys.call(-1L)) {
  warnings <- attr(value, "quorv_warnings", exact = TRUE)
  if (!is.null(warnings)) {
    attr(value, "quorv_warnings") <- NULL
    for (text in warnings) warning(simpleWarning(text, call))
  }
  error <- attr(value, "quorv_error", exact = TRUE)
  if (!is.null(error)) {
    stop(simpleError(error, call))
  }
  value
}
