#pragma once
// The numbers of the Taylor window beside its widgets: the polynomials of rising
// degree sampled across the view, and the texts of the derivatives table.
#include <functional>
#include <vector>

#include <QString>

#include "analysis/varstaylor.h"

// Samples of the view's width: x_i = xMin + i (xMax - xMin) / 500, i = 0..500.
inline constexpr int TaylorSamples = 500;

// The k-th derivative at the expansion point, c_k k!; NoValue past the series.
Extended TaylorDerivative(const taylorpolynoom& series, int k);

// The values of the polynomials of degree 0 .. min(degree, last index of the series)
// at the samples of [xMin, xMax] around x0: element k holds degree k.
std::vector<std::vector<Extended>> TaylorPolynomialValues(const taylorpolynoom& series, int degree,
    Extended xMin, Extended xMax, Extended x0);

// The text of row r >= 1 of the derivatives table, column 1: the derivative of order
// r - 1 as FormatValue writes it, or in fixed notation with two decimals (at least
// 7 wide) when that text is wider than `room` pixels by `textWidth`; empty past the
// series.
QString TaylorDerivativeText(const taylorpolynoom& series, int row, int room,
    const std::function<int(const QString&)>& textWidth);
