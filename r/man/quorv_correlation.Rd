\name{quorv_correlation}
\alias{quorv_correlation}
\alias{quorv_limits}
\alias{quorv_controller}
\title{Correlation of a Pair, Its Limits and the Controller for a Target}
\description{
The Pearson correlation that two marginals have when coupled by a structure
at a controller value, the smallest and largest correlation the pair can
have, and the controller that gives a target correlation: the program's
COM, LIM and SEA modes.
}
\usage{
quorv_correlation(x, y, rho, structure = c("NOR", "MIX", "BAN"), steps = 0)
quorv_limits(x, y, steps = 0)
quorv_controller(x, y, target, structure = c("NOR", "MIX", "BAN"), steps = 0,
                 tolerance = 1e-4)
}
\arguments{
  \item{x, y}{the marginals: specification texts or distributions made by
    \code{\link{quorv_dist}}.}
  \item{rho}{the controller: the normal method's correlation (NOR), the
    mixing probability (MIX) or the band's setting (BAN).}
  \item{structure}{the coupling structure.}
  \item{steps}{0 for the exact evaluation, or the size of the grid that
    approximates it.}
  \item{target}{the correlation wanted.}
  \item{tolerance}{how close the controller's correlation must come to
    \code{target}.}
}
\details{
A problem that would end a run of the program (a marginal that cannot be
built, a correlation that is undefined, a target outside the attainable
range) is an error with the program's text, after the library's warnings.
A search that stops short of its tolerance gives its closest evaluation with
the program's text as a warning.
}
\value{
\code{quorv_correlation} gives the correlation; \code{quorv_limits} a named
vector of \code{minimum} and \code{maximum}; \code{quorv_controller} a named
vector of \code{controller} and the \code{correlation} it gives.
}
\seealso{\code{\link{quorv_sample}}.}
\examples{
quorv_correlation("Gamma(2,1)", "Poisson(3)", 0.5)
quorv_limits("Gamma(2,1)", "Poisson(3)")
quorv_controller("Gamma(2,1)", "Poisson(3)", target = 0.4)
}
