\name{quorv_sample_matrix}
\alias{quorv_sample_matrix}
\title{A Sample of Several Correlated Variables}
\description{
Draws \code{n} rows of \eqn{k \ge 2} variables coupled by the normal method,
whose correlations meet a target matrix of Pearson, Spearman or Kendall
correlations: the program's GEN mode for several variables.
}
\usage{
quorv_sample_matrix(specs, R, n, type = c("pearson", "spearman", "kendall"),
                    tolerance = 1e-4)
}
\arguments{
  \item{specs}{the \eqn{k} marginals: a character vector of specification
    texts, or a list of texts and distributions made by
    \code{\link{quorv_dist}}; its names name the columns.}
  \item{R}{the \eqn{k \times k}{k x k} target matrix: symmetric, with a unit
    diagonal.}
  \item{n}{the number of rows.}
  \item{type}{the measure of the targets. Spearman and Kendall targets need
    continuous marginals.}
  \item{tolerance}{how close each pair's model correlation must come to its
    target.}
}
\details{
Each pair's controller is searched as \code{\link{quorv_controller}} finds
it; a matrix of controllers that is not a correlation matrix is repaired to
the nearest one. The rows come from the library's generator: for the same
seed they are the rows of the program's data file. Problems are errors and
warnings with the program's texts.
}
\value{
A numeric matrix of \code{n} rows and \eqn{k} columns, named by
\code{names(specs)} or \code{x1}, \dots, \code{xk}.
}
\seealso{\code{\link{quorv_sample}}.}
\examples{
quorv_seed(5)
R <- matrix(c(1, 0.5, 0.3,
              0.5, 1, 0.2,
              0.3, 0.2, 1), 3)
data <- quorv_sample_matrix(c(skewed = "Gamma(2,1)", count = "Poisson(3)",
                              normal = "Normal(0,1)"), R, 500)
round(cor(data), 2)
}
