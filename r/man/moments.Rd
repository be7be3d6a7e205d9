\name{moments}
\alias{moments}
\alias{moments.quorv_dist}
\alias{mean.quorv_dist}
\alias{sd}
\alias{sd.default}
\alias{sd.quorv_dist}
\alias{median.quorv_dist}
\title{Moments of a Distribution}
\description{
The mean, standard deviation, median and further moments of a distribution
made by \code{\link{quorv_dist}}, as the library computes them.
}
\usage{
moments(x, \dots)
\method{moments}{quorv_dist}(x, \dots)
\method{mean}{quorv_dist}(x, \dots)
sd(x, \dots)
\method{sd}{default}(x, na.rm = FALSE, \dots)
\method{sd}{quorv_dist}(x, \dots)
\method{median}{quorv_dist}(x, na.rm = FALSE, \dots)
}
\arguments{
  \item{x}{a distribution made by \code{quorv_dist}; for \code{sd}, also
    data, as \code{\link[stats]{sd}} takes.}
  \item{na.rm}{as for \code{\link[stats]{sd}}; not used for a distribution.}
  \item{\dots}{not used.}
}
\details{
\code{sd} is made generic here: on data it is \code{\link[stats]{sd}}.

\code{moments} gives the library's quantities: \code{skewness} is the cube
root of the third central moment (in the units of the values),
\code{rel_skewness} that divided by the standard deviation, and
\code{kurtosis} the fourth central moment divided by the squared variance
(3 for a normal distribution). A moment that does not exist comes with the
library's warning.
}
\value{
\code{mean}, \code{sd} and \code{median} give one number; \code{moments} a
named vector of \code{mean}, \code{variance}, \code{sd}, \code{skewness},
\code{rel_skewness}, \code{kurtosis} and \code{median}.
}
\examples{
g <- quorv_dist("Gamma(2,1)")
mean(g)
sd(g)
median(g)
moments(g)
sd(c(1, 2, 4))
}
