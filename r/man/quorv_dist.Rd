\name{quorv_dist}
\alias{quorv_dist}
\alias{print.quorv_dist}
\alias{format.quorv_dist}
\title{A Distribution from Its Specification}
\description{
Builds the distribution a specification text names, in the library's
specification language: a family and its parameters, such as
\code{"Gamma(2,1)"}, \code{"Poisson(3)"} or a derived family over other
specifications, \code{"Mixture(0.3,Normal(0,1),0.7,Gamma(3,1))"}.
}
\usage{
quorv_dist(spec)
\method{print}{quorv_dist}(x, \dots)
\method{format}{quorv_dist}(x, \dots)
}
\arguments{
  \item{spec}{one specification text.}
  \item{x}{a distribution made by \code{quorv_dist}.}
  \item{\dots}{not used.}
}
\details{
A specification the library refuses is an error with the library's text (an
unknown family names the nearest known one); a warning of the library, such
as mixture weights that do not sum to 1, is an R warning.

The object keeps its specification, so one saved with \code{saveRDS} and
read back is built again on its first use.
}
\value{
\code{quorv_dist} gives an object of class \code{"quorv_dist"}: a list of
\code{spec} (the text given), \code{name} (the library's name for it, its
parameters formatted), \code{discrete} and a handle on the library's object.
\code{format} gives the name; \code{print} writes it and gives \code{x}
invisibly.
}
\seealso{\code{\link{dquorv}}, \code{\link{moments}}.}
\examples{
g <- quorv_dist("Gamma( 2 , 1 )")
g
format(g)
try(quorv_dist("Gama(2,1)"))
}
