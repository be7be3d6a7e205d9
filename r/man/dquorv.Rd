\name{dquorv}
\alias{dquorv}
\alias{pquorv}
\alias{qquorv}
\alias{rquorv}
\title{Density, Distribution Function, Quantiles and Random Draws}
\description{
The density (or probability, for a discrete distribution), the distribution
function, the quantile function and random draws of a distribution made by
\code{\link{quorv_dist}}, with the conventions of R's own \code{d/p/q/r}
functions.
}
\usage{
dquorv(x, dist, log = FALSE)
pquorv(q, dist, lower.tail = TRUE, log.p = FALSE)
qquorv(p, dist, lower.tail = TRUE, log.p = FALSE)
rquorv(n, dist)
}
\arguments{
  \item{x, q}{vector of quantiles.}
  \item{p}{vector of probabilities.}
  \item{n}{number of draws; if \code{length(n) > 1}, the length is taken.}
  \item{dist}{a distribution made by \code{\link{quorv_dist}}.}
  \item{log, log.p}{logical; if \code{TRUE}, densities and probabilities are
    given as their logarithms.}
  \item{lower.tail}{logical; if \code{TRUE}, probabilities are
    \eqn{P[X \le x]}, otherwise \eqn{P[X > x]}.}
}
\details{
The functions are vectorised over \code{x}, \code{q} and \code{p} and keep
their names and dimensions; \code{NA} and \code{NaN} stay themselves, and a
probability outside [0, 1] gives \code{NaN} with a warning.

The upper tail is \eqn{1 - F(q)}, and a quantile of the upper tail is
\eqn{F^{-1}(1 - p)}, so their accuracy is the library's absolute accuracy.
A discrete quantile is the smallest value whose distribution function reaches
\code{p}, as in R. Each family's accuracy is given in the families' manual
(\file{docs/families.md}); where a family has no closed-form quantile, the
quantile is a bisection of its distribution function and lies within about
1e-6 of probability of the true one. Unbounded distributions are cut at their
quantiles 1e-8 and 1 - 1e-8, which the quantile function gives beyond them.

\code{rquorv} draws from the library's generator (\code{\link{quorv_seed}}),
not from R's.
}
\value{
\code{dquorv} gives the density, \code{pquorv} the distribution function,
\code{qquorv} the quantile function and \code{rquorv} random draws.
}
\seealso{\code{\link{quorv_dist}}, \code{\link{quorv_seed}}.}
\examples{
g <- quorv_dist("Gamma(2,1)")
dquorv(c(0.5, 1, 2), g)
pquorv(3, g, lower.tail = FALSE)
pgamma(3, shape = 2, rate = 1, lower.tail = FALSE)
qquorv(c(0.05, 0.5, 0.95), g)
p <- quorv_dist("Poisson(3)")
qquorv(0.5, p) == qpois(0.5, 3)
quorv_seed(42)
rquorv(5, g)
}
