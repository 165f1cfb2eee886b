/*
 * Pictures a solved programme in two variables by collecting the feasible points where constraint
 * lines meet each other or an axis, and taking the view range and the fill's starting point from
 * them. The painter draws the axes first, because that sets the mapping which turns units into
 * pixels for everything after it. Black constraint lines come next, then the silver fill that they
 * bound, and the red level lines last so that the fill cannot paint over them. The dialog keeps
 * its own copy of the picture data and repaints from it when it is shown or resized and when the
 * isolines are switched.
 */
#include "extra/lppicture.h"

#include <cmath>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "extra/lpform.h"
#include "extra/lprtfform.h"
#include "formula/dialogs.h"
#include "formula/globals.h"
#include "formula/helppages.h"
#include "formula/numbertext.h"
#include "plotting/plotview.h"
#include "plotting/printpreview.h"

namespace {

constexpr int LpHelpContext = 1100;

// The margin is absolute near 0 and relative for large r: with r = 99 it is 1e-10 * 100 = 1e-8.
bool Within(Extended v, Extended r)
{
    return std::fabs(v - r) <= 1e-10L * (1 + std::fabs(r));
}

// Searches by Column instead of position, because the list may have been sorted for a report.
// Gives an empty string when the column has no variable.
QString NameOfColumn(const TLpModel& model, qint32 column)
{
    for (const TLpVariable& v : model.VariableNames)
        if (v.Column == column)
            return v.Name;
    return QString();
}

// A variable that first appears in a constraint may lie beyond the end of the objective's vector;
// its coefficient then reads as 0.
Extended Entry(const vecr& v, std::size_t i)
{
    return i < v.size() ? v[i] : Extended(0);
}

// The mask drops the alpha byte. Only pure black matches, so a line in dark grey would not hold
// back the fill.
bool IsBlack(const QImage& image, int x, int y)
{
    return (image.pixel(x, y) & 0xFFFFFF) == 0;
}

} // namespace

void AddVertexIfFeasible(std::vector<tpunt>& points, const TLpMatrix& matrix, const vecint& relation, Extended x,
    Extended y)
{
    // A NaN passes both comparisons with 0, so the finiteness test has to catch it. The cast also
    // rejects values too large for a double.
    if (x < 0 || y < 0 || !std::isfinite(double(x)) || !std::isfinite(double(y)))
        return;
    for (qint32 k = 1; k <= matrix.RowCount; ++k) {
        const Extended v = matrix.RowCoefficient(k, 1) * x + matrix.RowCoefficient(k, 2) * y;
        const Extended r = matrix.Rhs[std::size_t(k)];
        // The relation vector must be in the same row order as the matrix, since both are read
        // with the same k.
        const qint32 rel = relation[std::size_t(k)];
        // Rounding of the intersections must not drop true corners.
        if ((rel == lpAtMost && v > r && !Within(v, r)) || (rel == lpEqual && !Within(v, r))
            || (rel == lpAtLeast && v < r && !Within(v, r)))
            return;
    }
    // Duplicates are kept: a corner where three lines meet is added once per pair, and so weighs
    // more in the centre.
    points.push_back({x, y});
}

std::optional<TLpPictureData> BuildLpPicture(const TLpModel& model, const TLpSolution& solution,
    const vecr& objectiveCopy, bool minimum)
{
    const TLpMatrix& m = model.LpMatrix;
    TLpPictureData d;
    for (qint32 i = 1; i <= m.RowCount; ++i) {
        const Extended ai = m.RowCoefficient(i, 1), bi = m.RowCoefficient(i, 2), ri = m.Rhs[std::size_t(i)];
        d.Lines.push_back({ai, bi, ri});
        // The crossing with the horizontal axis, y = 0. A row without the first variable has no
        // single crossing there, and the test also avoids a division by zero.
        if (ai != 0)
            AddVertexIfFeasible(d.Points, m, model.RowRelation, ri / ai, 0);
        if (bi != 0)
            AddVertexIfFeasible(d.Points, m, model.RowRelation, 0, ri / bi);
        for (qint32 j = i + 1; j <= m.RowCount; ++j) {
            const Extended aj = m.RowCoefficient(j, 1), bj = m.RowCoefficient(j, 2), rj = m.Rhs[std::size_t(j)];
            // Cramer's rule; a determinant of 0 means parallel or coinciding lines. For x + y = 4
            // and x - y = 2, det = -2, x = (-4 - 2) / -2 = 3 and y = (2 - 4) / -2 = 1.
            const Extended det = ai * bj - aj * bi;
            if (det != 0)
                AddVertexIfFeasible(
                    d.Points, m, model.RowRelation, (ri * bj - rj * bi) / det, (rj * ai - ri * aj) / det);
        }
    }
    // Must come before the means below, which divide by the number of points.
    if (d.Points.empty())
        return std::nullopt;
    Extended maxX = 0, maxY = 0, sumX = 0, sumY = 0;
    for (const tpunt& p : d.Points) {
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
        sumX += p.x;
        sumY += p.y;
    }
    d.Centre = {sumX / Extended(d.Points.size()), sumY / Extended(d.Points.size())};
    // A range of zero width would leave no axes to draw on.
    d.XMax = maxX > 0 ? 1.1L * maxX : 1;
    // A tenth of extra room, on both axes, keeps the outermost corner off the edge: a largest y of
    // 4 gives 4.4.
    d.YMax = maxY > 0 ? 1.1L * maxY : 1;
    d.Sense = minimum ? 1 : -1;
    // The solver's value belongs to the minimisation form, so Sense turns it back: maximising 3x +
    // 2y with a solved value of -18 gives level 18. The objective's constant stays out, because
    // the level lines are drawn from the coefficients alone; the result text does add it.
    d.OptimumLevel = d.Sense * solution.OptimalValue;
    d.C1 = Entry(objectiveCopy, 1);
    d.C2 = Entry(objectiveCopy, 2);
    d.HorzName = NameOfColumn(model, 1);
    d.VertName = NameOfColumn(model, 2);
    d.ResultText = (minimum ? QStringLiteral("De minimale waarde van de doelfunctie ")
                            : QStringLiteral("De maximale waarde van de doelfunctie "))
        + QStringLiteral(" = %1").arg(FixedText(d.Sense * solution.OptimalValue + model.ObjectiveConstant, 6))
        + QLatin1Char('\r')
        + QStringLiteral("Deze waarde wordt bereikt in het punt: %1 = %2 ; %3 = %4 ")
              .arg(d.HorzName, FixedText(Entry(solution.Solution, 1), 6), d.VertName,
                  FixedText(Entry(solution.Solution, 2), 6));
    return d;
}

// Only meaningful after Paint, which has the axes fill in the mapping.
QPoint TLpPainter::PixelOf(Extended x, Extended y) const
{
    return {RoundToPixel(m_mapping.XScale * x + m_mapping.XOffset), RoundToPixel(m_mapping.YScale * y + m_mapping.YOffset)};
}

// Mind the parameter order: the right-hand side first, then the coefficient of Y, then that of X.
// When both coefficients are 0 nothing is drawn.
void TLpPainter::DrawConstraintLine(QPainter& painter, const QImage& image, Extended R, Extended Q, Extended P) const
{
    auto px = [&](Extended X) { return RoundToPixel(m_mapping.XScale * X + m_mapping.XOffset); };
    auto py = [&](Extended Y) { return RoundToPixel(m_mapping.YScale * Y + m_mapping.YOffset); };
    const int bottom = image.height() - m_placement.BottomMargin;
    const TLpPictureData& d = m_data;
    if (P != 0 && Q != 0) {
        // Moves an end that leaves the view vertically along the line to the top or bottom edge.
        // For 2X + Y = 10 with XMax 4 and YMax 5, the left end has Y = 10 and moves to X = (10 -
        // 5) / 2 = 2.5 on pixel row 0; the right end has Y = 2 and stays.
        auto edge = [&](Extended Y, QPoint inside) {
            if (Y > d.YMax)
                return QPoint(px((R - Q * d.YMax) / P), 0);
            if (Y < d.YMin)
                return QPoint(px((R - Q * d.YMin) / P), bottom);
            return inside;
        };
        // The heights of the line at X = 0 and at XMax, the two sides of the view. If both lie
        // above YMax, both ends become the same point, outside the X range.
        const Extended y0 = R / Q, y1 = (R - P * d.XMax) / Q;
        painter.drawLine(edge(y0, QPoint(px(0), py(y0))), edge(y1, QPoint(image.width(), py(y1))));
    } else if (P != 0) {
        const int x = px(R / P);
        painter.drawLine(x, 0, x, bottom);
    } else if (Q != 0) {
        const int y = py(R / Q);
        painter.drawLine(px(0), y, image.width(), y);
    }
}

Extended TLpPainter::IsolineSpacing(int paintBoxHeight) const
{
    // Integer division: a height of 455 pixels gives 45.
    const Extended e = paintBoxHeight / 10;
    const Extended A = m_data.C1 * m_mapping.XScale, B = m_data.C2 * m_mapping.YScale;
    const Extended D = std::sqrt(A * A + B * B);
    // Both scaled coefficients are 0 here, and the divisions by D below would fail to give a
    // number.
    if (D == 0)
        return 0;
    return (B / D) * e * m_mapping.XUnitsPerPixel + (A / D) * e * m_mapping.YUnitsPerPixel;
}

void TLpPainter::Paint(QImage& image, const QFont& font, bool isolines)
{
    image.fill(Qt::white);
    const TLpPictureData& d = m_data;
    auto axes = t_assen::Create();
    axes->HorzName = d.HorzName;
    axes->VertName = d.VertName;
    bool logX = false, logY = false;
    axes->ComputeTicks(image.width(), image.height(), d.XMin, d.XMax, d.YMin, d.YMax, false, false, logX, logY);
    {
        // The braces end this painter before the fill, which writes pixels directly and may
        // replace the image by a converted one.
        QPainter p(&image);
        p.setFont(font);
        axes->Draw(image.width(), image.height(), p, d.XMin, d.XMax, d.YMin, d.YMax, false, false, m_mapping,
            m_placement);
        p.setPen(QPen(Qt::black, 1));
        for (const TLpConstraintLine& l : d.Lines)
            DrawConstraintLine(p, image, l.r, l.b, l.a);
    }
    // Needs the black lines in place as its borders and the mapping from the axes to locate the
    // centre.
    FloodFillUpToBlack(image, PixelOf(d.Centre.x, d.Centre.y), QColor(0xC0, 0xC0, 0xC0));
    if (d.C1 == 0 && d.C2 == 0)
        return; // an objective without variables has no level lines
    QPainter p(&image);
    const Extended s = IsolineSpacing(image.height());
    // Step 0 is the line through the optimum and is drawn in any case, thicker; the other four
    // need the isolines switched on. As the steps run from -2 to 2, the sign of the spacing makes
    // no difference.
    for (int k = -2; k <= 2; ++k) {
        if (k != 0 && !isolines)
            continue;
        p.setPen(QPen(Qt::red, k == 0 ? 2 : 1));
        // The stored coefficients include Sense, so multiplying by it again restores the signs of
        // the typed objective, matching the level.
        DrawConstraintLine(p, image, k * s + d.OptimumLevel, d.Sense * d.C2, d.Sense * d.C1);
    }
}

void FloodFillUpToBlack(QImage& image, QPoint seed, QColor colour)
{
    // The fill writes full colour values with setPixel, which an indexed image would take as
    // palette indices.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const QRect area = image.rect();
    auto open = [&](int x, int y) { return area.contains(x, y) && !IsBlack(image, x, y); };
    if (!open(seed.x(), seed.y())) {
        bool found = false;
        // Searches square rings outwards: 8 pixels at distance 1, 16 at distance 2, 24 at distance
        // 3. Within a ring the first hit from top left wins.
        for (int r = 1; r <= 3 && !found; ++r)
            for (int dy = -r; dy <= r && !found; ++dy)
                for (int dx = -r; dx <= r && !found; ++dx)
                    if (std::max(std::abs(dx), std::abs(dy)) == r && open(seed.x() + dx, seed.y() + dy)) {
                        seed += QPoint(dx, dy);
                        found = true;
                    }
        if (!found)
            return;
    }
    const QRgb fill = colour.rgb();
    // Visited pixels are kept apart from their colour: grid lines may already have
    // the fill colour and must not stop the fill.
    std::vector<bool> seen(std::size_t(area.width()) * std::size_t(area.height()));
    // The bounds check in open must come first, as it keeps the index into seen within range.
    auto todo = [&](int x, int y) { return open(x, y) && !seen[std::size_t(y) * std::size_t(area.width()) + std::size_t(x)]; };
    std::vector<QPoint> stack{seed};
    while (!stack.empty()) {
        QPoint p = stack.back();
        stack.pop_back();
        int x = p.x();
        const int y = p.y();
        // A pixel can be reached along another run after it was pushed, so it is checked again
        // here.
        if (!todo(x, y))
            continue;
        // Going back to the start of the run lets one stacked pixel stand for the whole run.
        while (todo(x - 1, y))
            --x;
        bool upAdded = false, downAdded = false;
        for (; todo(x, y); ++x) {
            seen[std::size_t(y) * std::size_t(area.width()) + std::size_t(x)] = true;
            image.setPixel(x, y, fill);
            // Stacks one pixel for each unbroken run in the rows above and below. If the row above
            // reads open, open, black, open, the first and the fourth are pushed.
            for (int dy : {-1, 1}) {
                bool& added = dy < 0 ? upAdded : downAdded;
                const bool candidate = todo(x, y + dy);
                if (candidate && !added)
                    stack.push_back({x, y + dy});
                added = candidate;
            }
        }
    }
}

Tlpshowform::Tlpshowform(TLpPictureData data, QWidget* parent) : QDialog(parent), Data(std::move(data))
{
    setWindowTitle(CaptionPrefix + QStringLiteral("Toon LP oplossing"));
    resize(645, 570);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QToolBar(this);
    auto add = [bar](const QString& caption, const QString& hint, std::function<void()> click, bool checkable = false) {
        return AddBarButton(bar, caption, hint, std::move(click), checkable);
    };
    add(QStringLiteral("Klembord"), QStringLiteral("Klembord"), [this] { QApplication::clipboard()->setImage(Picture()); });
    add(QStringLiteral("Uitvoer"), QStringLiteral("Uitvoer naar printer, bestand of klembord"),
        [this] { PrintBitmap(Picture()); });
    SpeedButton1 = add(QStringLiteral("Isolijnen"), QStringLiteral("Isolijnen"), [this] { Redraw(); }, true);
    add(QStringLiteral("Help"), QStringLiteral("Help"), [] { ShowHelpTopic(LpHelpContext); });
    add(QStringLiteral("Sluiten"), QStringLiteral("Sluiten"), [this] { accept(); });
    layout->addWidget(bar);
    Label1 = new QLabel(this);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    Label1->setStyleSheet(QStringLiteral("background: white"));
    layout->addWidget(Label1);
    PaintBox1 = new TPlotView(this);
    PaintBox1->setToolTip(QStringLiteral("Isolijnen"));
    // The bitmap has to follow the size of the box, so a resize means a complete repaint.
    PaintBox1->OnResize = [this] { Redraw(); };
    layout->addWidget(PaintBox1, 1);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // Replaces in a temporary copy, so Data.ResultText keeps its carriage return while the label
    // gets a line feed.
    Label1->setText(QString(Data.ResultText).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void Tlpshowform::Redraw()
{
    PaintBox1->ResizeLayers();
    // Without a bitmap there is nothing to paint on; a later resize or show event tries again.
    if (PaintBox1->Base.isNull())
        return;
    TLpPainter(Data).Paint(PaintBox1->Base, font(), SpeedButton1->isChecked());
    PaintBox1->ShowBase();
}

QImage Tlpshowform::Picture() const
{
    return PaintBox1->Picture(false);
}

void Tlpshowform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Redraw();
}

// Returns a reference to one shared function, so assigning to the result replaces how later
// pictures are run.
std::function<void(Tlpshowform&)>& LpPictureRunner()
{
    static std::function<void(Tlpshowform&)> runner = [](Tlpshowform& form) { form.exec(); };
    return runner;
}

void ShowLpPicture(Tstatlpform& window)
{
    auto data = BuildLpPicture(window.Model, window.Solution, window.ObjectiveCopy, window.RadioButton1->isChecked());
    if (!data) {
        ShowMessageDialog(QString::fromLatin1(LpNoPictureMessage), QString(), mtWarning, {mbOK});
        return;
    }
    // The dialog lives on the stack, so a replacement runner must not keep the reference after it
    // returns.
    Tlpshowform form(std::move(*data), &window);
    LpPictureRunner()(form);
}
