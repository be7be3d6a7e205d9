\name{quorv-package}
\alias{quorv-package}
\alias{quorv}
\docType{package}
\title{Distributions and Correlated Samples of Quorv and Duxel}
\description{
Every distribution family of the Quorv library, given by its specification
text, with \code{d/p/q/r} functions in the manner of the \pkg{stats}
package (\code{\link{dquorv}}), and the Duxel engine: the correlation of two
marginals under a coupling structure (\code{\link{quorv_correlation}}), the
controller for a target correlation, and samples of correlated pairs
(\code{\link{quorv_sample}}) and of several correlated variables
(\code{\link{quorv_sample_matrix}}).

Draws come from the library's own generator, set by
\code{\link{quorv_seed}} and \code{\link{quorv_stream}}, not from R's: the
Duxel algorithms consume that generator's bits, so the same seed gives the
same data here, in the command-line program and in Python.
}
\examples{
skewed <- quorv_dist("Gamma(2,1)")
pquorv(3, skewed)
quorv_seed(1)
head(quorv_sample(skewed, "Poisson(3)", 50, target = 0.4))
}
