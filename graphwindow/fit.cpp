/*
 * Turns the points of a table into a least squares curve and that curve into an editable formula
 * item. FitTable runs the whole command: FitRows drops the incomplete rows and calls the solver
 * for the chosen kind, FitFormula writes the coefficients as a tree of nodes, and the result is
 * then named and compiled. The solvers report failure by returning false and do not show messages;
 * FitTable does that. The order of the coefficients in TFitResult::C differs per kind, so the
 * solvers and FitFormula must agree on it.
 */
#include "graphwindow/fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "formula/dialogs.h"
#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/numbertext.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"

namespace {

bool HasValue(Extended v)
{
    return v < NoValue && v > -NoValue;
}

struct TPoint {
    Extended X, Y;
};

// True for an empty list as well; front() is not evaluated then.
bool AllSameX(const std::vector<TPoint>& p)
{
    return std::all_of(p.begin(), p.end(), [&](const TPoint& q) { return q.X == p.front().X; });
}

// Takes its own copy, because sorting must not disturb the caller's points. Equal values become
// neighbours, so x = 2, 1, 1, 3 counts 3.
int DistinctX(std::vector<TPoint> p)
{
    std::sort(p.begin(), p.end(), [](const TPoint& a, const TPoint& b) { return a.X < b.X; });
    int n = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (i == 0 || p[i].X != p[i - 1].X)
            ++n;
    return n;
}

// Least squares y = a x + b on centred sums: the raw moment form Σx² - (Σx)²/n
// cancels away every digit for x values such as years.
bool LineFit(const std::vector<TPoint>& p, Extended& a, Extended& b)
{
    if (p.size() < 2 || AllSameX(p))
        return false;
    const Extended n = static_cast<Extended>(p.size());
    Extended sx = 0, sy = 0;
    for (const TPoint& q : p) {
        sx += q.X;
        sy += q.Y;
    }
    const Extended mx = sx / n, my = sy / n;
    // For (0,1), (1,3), (2,5) the means are 1 and 3, sxx = 2 and sxy = 4, which gives a = 2 and b
    // = 3 - 2 * 1 = 1.
    Extended sxx = 0, sxy = 0;
    for (const TPoint& q : p) {
        sxx += (q.X - mx) * (q.X - mx);
        sxy += (q.X - mx) * (q.Y - my);
    }
    // Differing x values can still give 0 when their squared distances underflow; the negated test
    // also refuses not-a-number.
    if (!(sxx > 0))
        return false;
    a = sxy / sxx;
    b = my - a * mx;
    return std::isfinite(a) && std::isfinite(b);
}

// Expansion along the first row.
Extended Det3(const Extended m[3][3])
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// Least squares y = c0 + c1 x + c2 x². The normal equations are solved in the
// variable v = (x - mean) / spread, where they are well scaled, and the
// coefficients turned back; the check of the normal equations is made there too.
bool ParabolaFit(const std::vector<TPoint>& p, std::array<Extended, 3>& c, bool& inaccurate)
{
    if (p.size() < 3 || DistinctX(p) < 3)
        return false;
    const Extended n = static_cast<Extended>(p.size());
    Extended mx = 0;
    for (const TPoint& q : p)
        mx += q.X;
    mx /= n;
    // The largest distance from the mean, so that every v below lies in -1..1 and no power sum
    // exceeds the number of points. The years 2000, 2001, 2002 become -1, 0, 1.
    Extended spread = 0;
    for (const TPoint& q : p)
        spread = std::max(spread, std::fabs(q.X - mx));
    if (!(spread > 0))
        return false;
    // s[k] collects the sum of v^k and r[k] the sum of y v^k. Five power sums are enough, because
    // the matrix entry at row i, column j is s[i + j]. For v = -1, 0, 1 they are 3, 0, 2, 0, 2,
    // and the determinant is 4.
    Extended s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
    for (const TPoint& q : p) {
        const Extended v = (q.X - mx) / spread;
        Extended power = 1;
        for (int k = 0; k < 5; ++k) {
            s[k] += power;
            if (k < 3)
                r[k] += power * q.Y;
            power *= v;
        }
    }
    const Extended m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    const Extended d = Det3(m);
    if (!(std::fabs(d) > 0))
        return false;
    Extended dv[3];
    // Cramer's rule: each coefficient is the determinant with its column replaced by the
    // right-hand side, divided by d.
    for (int col = 0; col < 3; ++col) {
        Extended mc[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                mc[i][j] = j == col ? r[i] : m[i][j];
        dv[col] = Det3(mc) / d;
    }
    Extended residual = 0;
    for (int i = 0; i < 3; ++i)
        residual += std::fabs(r[i] - (m[i][0] * dv[0] + m[i][1] * dv[1] + m[i][2] * dv[2]));
    // The negated comparison also marks a residual that is not a number as inaccurate. The flag
    // does not refuse the fit.
    inaccurate = !(residual <= 0.1L);
    // y = dv0 + dv1 v + dv2 v², v = (x - mx) / spread.
    const Extended c2 = dv[2] / (spread * spread);
    // Expanding the square of (x - mx) moves parts of the higher terms into the lower ones. For y
    // = x² at x = 1, 2, 3, mx is 2, the spread is 1 and dv is 4, 4, 1; this gives c2 = 1, c1 = 4 -
    // 4 = 0 and c0 = 4 - 8 + 4 = 0.
    const Extended e1 = dv[1] / spread;
    c[2] = c2;
    c[1] = e1 - 2 * c2 * mx;
    c[0] = dv[0] - e1 * mx + c2 * mx * mx;
    return std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]);
}

// Least squares of ln y = ln A + x ln G over the points with y > 0.
bool ExponentialFit(const std::vector<TPoint>& all, Extended& A, Extended& G, int& used)
{
    std::vector<TPoint> p;
    for (const TPoint& q : all)
        if (q.Y > 0)
            p.push_back({q.X, std::log(q.Y)});
    // Set before the fit is tried, so the caller gets the number of usable points after a refusal
    // too.
    used = static_cast<int>(p.size());
    Extended alpha = 0, beta = 0;
    // LineFit returns the slope first, so beta is ln G and alpha is ln A. The points (0,3), (1,6),
    // (2,12) give A = 3 and G = 2.
    if (!LineFit(p, beta, alpha))
        return false;
    A = std::exp(alpha);
    G = std::exp(beta);
    // The exponential can overflow to infinity or underflow to 0; neither gives a usable formula.
    return std::isfinite(A) && std::isfinite(G) && A > 0 && G > 0;
}

// Least squares y = c / x: c = Σ(y/x) / Σ(1/x²) over the points with x != 0.
bool HyperbolaFit(const std::vector<TPoint>& all, Extended& c, int& used)
{
    Extended syx = 0, sxx = 0;
    used = 0;
    for (const TPoint& q : all) {
        if (q.X == 0)
            continue;
        // With u = 1/x the curve is a line through the origin, y = c u, with one unknown. For
        // (1,6) and (2,3) the sums are 7.5 and 1.25, so c = 6.
        const Extended u = 1 / q.X;
        syx += q.Y * u;
        sxx += u * u;
        ++used;
    }
    // An x very close to 0 can make the sum of squares infinite, which is refused here before the
    // division.
    if (used < 2 || !(sxx > 0) || !std::isfinite(sxx))
        return false;
    c = syx / sxx;
    return std::isfinite(c);
}

QString Num(Extended v)
{
    return FormatValue(-1, v);
}

// " + 3" or " - 3"; empty when the value shows as 0.
QString SignedTerm(Extended v)
{
    // The test is on the text, not the number, so a value that is rounded away in the display does
    // not leave a "+ 0" behind.
    if (Num(v) == QLatin1String("0"))
        return QString();
    return v < 0 ? QStringLiteral(" - ") + Num(-v) : QStringLiteral(" + ") + Num(v);
}

teditnode* AddText(teditnode* parent, const QString& text)
{
    teditnode* node = teditnode::CreateNode(enText, text, parent, true);
    node->CursorPos = static_cast<int>(text.size());
    return node;
}

// Adds only the raised exponent. The base is whatever stands before it under the same parent, so
// the base must be added first.
void AddPower(teditnode* root, const QString& exponent)
{
    teditnode* power = teditnode::CreateNode(enPower, QStringLiteral("macht"), root, true);
    AddText(power, exponent);
}

} // namespace

TFitResult FitRows(const TTableRows& rows, TFitKind kind)
{
    std::vector<TPoint> points;
    points.reserve(rows.size());
    for (const TImportRow& row : rows)
        if (HasValue(row.X) && HasValue(row.Y))
            points.push_back({row.X, row.Y});

    TFitResult fit;
    fit.Kind = kind;
    // The exponential and hyperbola solvers overwrite this count with the points they could use:
    // five complete rows, one of them with y = 0, end as 4 for the exponential fit.
    fit.Points = static_cast<int>(points.size());
    switch (kind) {
    case TFitKind::Line:
        fit.Ok = LineFit(points, fit.C[0], fit.C[1]);
        break;
    case TFitKind::Parabola:
        fit.Ok = ParabolaFit(points, fit.C, fit.Inaccurate);
        break;
    case TFitKind::Exponential:
        fit.Ok = ExponentialFit(points, fit.C[0], fit.C[1], fit.Points);
        break;
    case TFitKind::Hyperbola:
        fit.Ok = HyperbolaFit(points, fit.C[0], fit.Points);
        break;
    }
    return fit;
}

std::unique_ptr<tfunctie> FitFormula(const TFitResult& fit, const QString& h, const QString& v)
{
    std::unique_ptr<tfunctie> f;
    switch (fit.Kind) {
    case TFitKind::Line: {
        const Extended a = fit.C[0], b = fit.C[1];
        QString text = v + QStringLiteral(" = ");
        if (Num(a) == QLatin1String("0"))
            text += Num(b); // a horizontal line
        else
            text += Num(a) + QLatin1Char(' ') + h + SignedTerm(b);
        f = tfunctie::CreateFromText(text);
        break;
    }
    case TFitKind::Parabola: {
        // The nodes are appended in reading order: the text with c2, the horizontal name, the
        // power 2, then the lower terms, each left out when it would show as 0. Only a positive
        // coefficient gets a sign added here; a negative one brings its own.
        f = tfunctie::CreateFromText(v + QStringLiteral(" = ") + Num(fit.C[2]));
        teditnode* root = f->Tree.get();
        AddText(root, h);
        AddPower(root, QStringLiteral("2"));
        if (Num(fit.C[1]) != QLatin1String("0"))
            AddText(root, QStringLiteral(" ") + (fit.C[1] > 0 ? QStringLiteral("+ ") : QString()) + Num(fit.C[1])
                    + QLatin1Char(' ') + h + QLatin1Char(' '));
        if (Num(fit.C[0]) != QLatin1String("0"))
            AddText(root, QStringLiteral(" ") + (fit.C[0] > 0 ? QStringLiteral("+ ") : QString()) + Num(fit.C[0]));
        break;
    }
    case TFitKind::Exponential:
        // G is written last so that the power node that follows raises G and not A. The arguments
        // are filled in together, so a percent sign in an axis name is not taken for a
        // placeholder.
        f = tfunctie::CreateFromText(QStringLiteral(" %1 = %2 * %3").arg(v, Num(fit.C[0]), Num(fit.C[1])));
        AddPower(f->Tree.get(), h);
        break;
    case TFitKind::Hyperbola: {
        f = tfunctie::CreateFromText(v + QStringLiteral("= "));
        teditnode* fraction = teditnode::CreateNode(enFraction, QStringLiteral("breuk"), f->Tree.get(), true);
        // The order matters: numerator first, then denominator.
        AddText(fraction, Num(fit.C[0]));
        AddText(fraction, h);
        break;
    }
    }
    return f;
}

std::unique_ptr<tfunctie> FitTable(const tfunctie& table, TFitKind kind, const tfunctielijst& document,
    bool equationRequired)
{
    const TFitResult fit = FitRows(ReadTableRows(table), kind);
    if (!fit.Ok) {
        ShowMessageDialog(FitMessage::NotEnough, QString(), mtWarning, {mbOK});
        return nullptr;
    }
    if (fit.Inaccurate)
        ShowMessageDialog(FitMessage::Inaccurate, QString(), mtWarning, {mbOK});
    // The document must have axes here; they supply the names in the formula and the setting it is
    // compiled against.
    const t_assen& axes = *document.Axes;
    std::unique_ptr<tfunctie> f = FitFormula(fit, axes.HorzName, axes.VertName);
    f->SetName(document.NextFunctionName());
    CompileFunction(*f, axes, equationRequired);
    // A formula that does not compile is still returned, marked as not correct.
    f->Correct = f->Compiled.HasCode();
    return f;
}

