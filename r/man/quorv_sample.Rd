\name{quorv_sample}
\alias{quorv_sample}
\title{A Sample of Correlated Pairs}
\description{
Draws \code{n} pairs of two marginals coupled by a structure, at a given
controller or at the one that gives a target correlation: the program's GEN
and SGE modes.
}
\usage{
quorv_sample(x, y, n, target = NULL, controller = NULL,
             structure = c("NOR", "MIX", "BAN"), steps = 0, tolerance = 1e-4)
}
\arguments{
  \item{x, y}{the marginals: specification texts or distributions made by
    \code{\link{quorv_dist}}.}
  \item{n}{the number of pairs.}
  \item{target}{the correlation wanted; its controller is searched first.}
  \item{controller}{the controller to draw at (give this or \code{target}).}
  \item{structure}{the coupling structure.}
  \item{steps, tolerance}{as for \code{\link{quorv_controller}}.}
}
\details{
The pairs come from the library's generator (\code{\link{quorv_seed}}): for
the same seed and stream they are the pairs of the program's data file.
Problems are errors and warnings with the program's texts.
}
\value{
A data frame with columns \code{x} and \code{y}, whose attribute
\code{"controller"} holds the controller drawn at.
}
\seealso{\code{\link{quorv_controller}}, \code{\link{quorv_sample_matrix}}.}
\examples{
quorv_seed(2027)
pairs <- quorv_sample("Gamma(2,1)", "Poisson(3)", 200, target = 0.4)
cor(pairs$x, pairs$y)
attr(pairs, "controller")
}
