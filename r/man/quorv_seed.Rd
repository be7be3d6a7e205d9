\name{quorv_seed}
\alias{quorv_seed}
\alias{quorv_stream}
\title{The Library's Random Generator}
\description{
Sets the generator that \code{\link{rquorv}}, \code{\link{quorv_sample}}
and \code{\link{quorv_sample_matrix}} draw from: \code{quorv_seed} like
\code{\link{set.seed}}, and \code{quorv_stream} to one of many independent
streams of a seed, for simulations run in parallel.
}
\usage{
quorv_seed(seed)
quorv_stream(seed, stream)
}
\arguments{
  \item{seed}{a whole number from 0 to 4294967295.}
  \item{stream}{a whole number from 0 to 2147483647.}
}
\details{
The seeds are those of the command-line program's \code{--seed} and
\code{--stream} options, so the same seed and stream give the same data in
R, in the program and in Python. \code{quorv_seed(seed)} is
\code{quorv_stream(seed, 0)}. R's own generator is not used: the Duxel
algorithms consume the library generator's bits.

When the package is loaded the generator starts from the library's default
seeds; no seed file is read or written.

For a parallel study, give each worker its own stream of one seed, for
example \code{quorv_stream(2027, worker)}, after the worker has loaded the
package.
}
\value{\code{NULL}, invisibly.}
\examples{
g <- quorv_dist("Gamma(2,1)")
quorv_seed(7)
a <- rquorv(3, g)
quorv_seed(7)
identical(a, rquorv(3, g))
quorv_stream(7, 1)
rquorv(3, g)
}
