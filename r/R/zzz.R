.onLoad <- function(libname, pkgname) {
  .quorv_start()
}
