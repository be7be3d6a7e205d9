library(testthat)
library(quorv)

test_check("quorv")
