/*
 * Turns angles, kept as whole steps of 5 degrees (72 to a full turn), into positions in range,
 * pointer hits and texts. A pointer position goes through CirkelPunt or AsPunt to a step, and the
 * step goes on to the text and value functions, which multiply it by 5 again. Nothing is stored
 * here, so the caller keeps the step and passes the range choice along each time.
 */
#include "topics/goniomodel.h"

#include <cmath>

#include "formula/numbertext.h"
#include "formula/painting.h"

int NormaliseAngleStep(int step, bool symmetric)
{
    // The remainder keeps the sign of the step, so a negative one is lifted by a full turn: -3
    // gives 69. In the symmetric range the upper half then moves down, so 40 becomes -32.
    int s = step % 72;
    if (s < 0)
        s += 72;
    if (symmetric && s >= 36)
        s -= 72;
    return s;
}

int NextAngleStep(int step, bool symmetric)
{
    // Expects a step already in range; it wraps at the end of the range and does not normalise.
    ++step;
    if (!symmetric && step > 71)
        return 0;
    if (symmetric && step > 35)
        return -36;
    return step;
}

bool CirkelPunt(const TGonioGeometry& g, int x, int y, int& count)
{
    if (x >= g.X0)
        return false;
    const double dx = x - g.Cx, dy = y - g.Cy;
    const double d = std::sqrt(dx * dx + dy * dy);
    // The ring is tested first, so the centre (d = 0) never reaches the division.
    if (!(d > 0.5 * g.R && d < 1.5 * g.R))
        return false;
    // acos covers the upper half turn, 0 to 36. Pixel rows grow downward, so a point below the
    // centre takes the mirrored angle: straight down gives 18, then 54, and -18 in the symmetric
    // range. The upper end itself can come out (72, or 36 when symmetric); NormaliseAngleStep
    // folds it to the lower end.
    int c = int(std::lround(std::acos(std::clamp(dx / d, -1.0, 1.0)) * 36 / 3.14159));
    if (y > g.Cy)
        c = 72 - c;
    if (g.Symmetric && c > 36)
        c -= 72;
    count = c;
    return true;
}

bool AsPunt(const TGonioGeometry& g, int x, int y, int& count)
{
    // The width test also keeps the division below from meeting zero.
    if (g.Width <= g.X0 || x <= g.X0 || y <= g.Cy - g.R / 5 || y >= g.Cy + g.R / 5)
        return false;
    // The full graph width stands for 72 steps: with X0 200 and Width 920, x 380 gives 18, or -18
    // when symmetric.
    count = int(std::lround(double(x - g.X0) / (g.Width - g.X0) * 72));
    if (g.Symmetric)
        count -= 36;
    return true;
}

QString AngleDegreesText(int step)
{
    return QString::number(5 * step) + QChar(0x00B0);
}

QString AngleRadiansText(int step)
{
    const int degrees = 5 * step;
    switch (degrees) {
    case 90:
        return SymbolText(QStringLiteral("p/2"));
    case 180:
        return SymbolText(QStringLiteral("p"));
    case 270:
        return SymbolText(QStringLiteral("3p/2"));
    case 360:
        return SymbolText(QStringLiteral("2p"));
    case -90:
        return SymbolText(QStringLiteral("-p/2"));
    case -180:
        return SymbolText(QStringLiteral("-p"));
    default:
        return FixedText(degrees * 3.14159265358979323846L / 180, 4);
    }
}

bool AngleValue(int step, TGonioFunction function, double& value)
{
    const int degrees = 5 * step;
    const double a = degrees * 3.14159265358979323846 / 180;
    switch (function) {
    case TGonioFunction::Sine:
        value = std::sin(a);
        break;
    case TGonioFunction::Cosine:
        value = std::cos(a);
        break;
    case TGonioFunction::Tangent:
        // Tested on whole degrees, because the rounded value of pi would give a huge tangent
        // instead of none. Adding 180 brings -90 onto the same remainder as 90 and 270. The
        // caller's value stays untouched on false.
        if (((degrees % 180) + 180) % 180 == 90)
            return false;
        value = std::tan(a);
        break;
    }
    if (std::fabs(value) < 1e-12)
        value = 0; // sin 180 and cos 90 would read "- 0,0000"
    return true;
}

QString AngleValueText(int step, TGonioFunction function)
{
    double v = 0;
    if (!AngleValue(step, function, v))
        return {};
    const QString s = FixedText(v, 4);
    return s.startsWith(QLatin1Char('-')) ? QStringLiteral("- ") + s.mid(1) : s;
}

QString RadianLabel(int degrees, bool onCircle, bool symmetric, bool leftToRight)
{
    struct TLabel {
        int Degrees;
        bool OnCircle, Symmetric;
        const char *LeftToRight, *RightToLeft;
    };
    // The key is the angle, the place and the range together, so the same angle can read
    // differently on the circle and below the axis. An angle without a row, such as 0, gets an
    // empty text.
    static const TLabel labels[] = {
        {90, true, false, "p/2", "2/p"}, {90, true, true, "p/2", "2/p"}, {270, true, false, "3p/2", "p2/3"},
        {-90, true, true, "-p/2", "p-/2"}, {90, false, false, "p/2", "2/p"}, {180, false, false, "p", "p"},
        {270, false, false, "3/2p", "p2/3"}, {360, false, false, "2p", "p2"}, {-180, false, true, "-p", "p-"},
        {-90, false, true, "-p/2", "p-/2"}, {90, false, true, "p/2", "p/2"}, {180, false, true, "p", "p"}};
    for (const TLabel& l : labels)
        if (l.Degrees == degrees && l.OnCircle == onCircle && l.Symmetric == symmetric)
            return SymbolText(QString::fromLatin1(leftToRight ? l.LeftToRight : l.RightToLeft));
    return {};
}
