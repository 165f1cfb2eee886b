/*
 * Shows the chord from P to Q in two layers. tekenzoomfunctie fits the view, paints axes, graph
 * and P into Base and keeps the mapping, axis row and dot radius it used. tekenraaklijn then
 * copies Base to Screen and draws the chord over it with those kept values, so it needs a
 * tekenzoomfunctie before it. A resize runs both again from the remembered chord. Separately, move
 * and resize events go through KeepInPlace, which corrects the window's position; placing_ keeps
 * those corrections from setting off further ones.
 */
#include "topics/difzoom.h"

#include <cmath>

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "formula/painting.h"
#include "plotting/functielijst.h"
#include "plotting/plotfunction.h"
#include "plotting/plotview.h"
#include "topics/slopemodel.h"

void DrawSecant(QPainter& p, Extended x0, Extended y0, Extended slope, const TAxesMapping& mapping,
    const TViewBounds& view, int leftMargin, int width, int testRow, int endRow)
{
    // An infinite or NaN slope has no usable intercept, so no line is drawn.
    if (!std::isfinite(slope))
        return;
    QPoint left, right;
    // SecantEnds takes the line as slope and intercept: through (2, 5) with slope 3 the intercept
    // is 5 - 3 * 2 = -1.
    if (SecantEnds(slope, y0 - slope * x0, mapping, view, leftMargin, width, testRow, endRow, left, right)) {
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(left, right);
    }
}

void DrawPointP(QPainter& p, QPoint at, int radius)
{
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 128, 0));
    p.drawEllipse(at, radius, radius);
    p.setBrush(Qt::NoBrush);
}

void DrawPointQ(QPainter& p, QPoint at, int radius)
{
    p.setPen(QPen(Qt::red, 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(at, radius, radius);
}

TdifinzoomForm::TdifinzoomForm(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("difinzoomForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zoom scherm"));
    QFont f(QStringLiteral("Arial"));
    setFont(f);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    PaintBox1 = new TPlotView(this);
    layout->addWidget(PaintBox1);
    PaintBox1->OnResize = [this] {
        // The base comes first: the chord is drawn on a copy of it and with the mapping it has
        // just computed.
        tekenzoomfunctie();
        if (ChordX0 != NoValue)
            tekenraaklijn(ChordX0, ChordStep, ChordY0, ChordY1);
    };
    resize(452, 443);
}

void TdifinzoomForm::tekenzoomfunctie()
{
    PaintBox1->ResizeLayers();
    const int w = PaintBox1->Base.width(), h = PaintBox1->Base.height();
    const tfunctielijst* list = Doc ? Doc->List.get() : nullptr;
    const tfunctie* f = Doc ? Doc->Function : nullptr;
    const TZoomView z = FitZoomView(f, X0, Y0, Dx, Aspect, w, h);
    View = z.View;
    // Stays false unless the axes are really drawn; tekenraaklijn then leaves out the chord, as
    // Mapping would not fit the picture.
    Drawn = false;
    if (list && list->Axes) {
        // A copy: the working axes' ticks belong to the slopes window.
        std::unique_ptr<t_assen> axes = t_assen::CreateCopy(*list->Axes);
        QPainter p(&PaintBox1->Base);
        p.setFont(font());
        bool lx = false, ly = false;
        axes->ComputeTicks(w, h, View.XMin, View.XMax, View.YMin, View.YMax, false, false, lx, ly);
        Drawn = axes->Draw(w, h, p, View.XMin, View.XMax, View.YMin, View.YMax, false, false, Mapping, Placement);
        if (Drawn && f) {
            PlotFunction(*f, w, h, Placement.LeftMargin, Placement.BottomMargin, p, View.XMin,
                View.XMax, View.YMin, View.YMax, Mapping, false, false, clBlack, View.XMin, View.XMax);
            // Half the text height, at least one pixel. It is kept in the field so that Q gets the
            // same size as P.
            DotRadius = std::max(1, QFontMetrics(p.font()).height() / 2);
            DrawPointP(p, QPoint(RoundToPixel(X0 * Mapping.XScale + Mapping.XOffset),
                                RoundToPixel(Y0 * Mapping.YScale + Mapping.YOffset)),
                DotRadius);
        }
    }
    // The row where the thin verticals from P and Q end: the horizontal axis when it is in view,
    // otherwise the edge nearest to it. A view wholly below zero gives the top row, one wholly
    // above zero the bottom.
    AxisRow = View.YMax < 0 ? 0 : View.YMin > 0 ? h : RoundToPixel(Mapping.YOffset);
    PaintBox1->ShowBase();
}

void TdifinzoomForm::tekenraaklijn(Extended x0, Extended dx, Extended y0, Extended y1)
{
    // The chord is stored before the checks below, so one that cannot be drawn now still appears
    // once a resize makes room for the axes.
    ChordX0 = x0;
    ChordStep = dx;
    ChordY0 = y0;
    ChordY1 = y1;
    // A fresh copy of the base wipes the previous chord without plotting the graph again.
    PaintBox1->Screen = PaintBox1->Base;
    PaintBox1->update();
    // A dx of zero would also divide by zero in the secant's slope at the end.
    if (!Drawn || dx == 0)
        return; // the white picture of a view too narrow for the axes
    const int w = PaintBox1->Screen.width(), h = PaintBox1->Screen.height();
    QPainter p(&PaintBox1->Screen);
    p.setFont(font());
    const auto pixel = [&](Extended x, Extended y) {
        return QPoint(RoundToPixel(x * Mapping.XScale + Mapping.XOffset), RoundToPixel(y * Mapping.YScale + Mapping.YOffset));
    };
    // With x0 = 1 and dx = 0.5, Q lies at x = 1.05.
    const QPoint P = pixel(x0, y0), Q = pixel(x0 + dx / 10, y1);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(P.x(), P.y(), P.x(), AxisRow);
    DrawPointQ(p, Q, DotRadius);
    const QFontMetrics fm(p.font());
    const tfunctielijst* list = Doc ? Doc->List.get() : nullptr;
    const QString xName = list && list->Axes ? list->Axes->HorzName : "x";
    const QString yName = list && list->Axes ? list->Axes->VertName : "y";
    const QString delta(DeltaLetter);
    const TChordLabels l = PlaceChordLabels(P, Q, dx > 0, fm.horizontalAdvance(delta), fm.horizontalAdvance(xName),
        fm.horizontalAdvance(yName), fm.height());
    p.setPen(Qt::black);
    // drawText wants the baseline, while the label places are top-left corners; the ascent makes
    // up the difference.
    const auto text = [&](QPoint at, const QString& s) { p.drawText(at.x(), at.y() + fm.ascent(), s); };
    text(l.DeltaX, delta);
    text(l.NameX, xName);
    text(l.DeltaY, delta);
    text(l.NameY, yName);
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(Q.x(), Q.y(), Q.x(), AxisRow);
    // The thick legs of the slope triangle go over the thin verticals, which they partly cover.
    p.setPen(QPen(Qt::red, 3));
    p.drawLine(P.x(), P.y(), Q.x(), P.y());
    p.drawLine(Q.x(), P.y(), Q.x(), Q.y());
    // The chord is dx / 10 long, hence the factor 10: a rise of 0.2 with dx = 1 gives slope 2.
    DrawSecant(p, x0, y0, (y1 - y0) * 10 / dx, Mapping, View, Placement.LeftMargin, w, h - Placement.BottomMargin,
        h - Placement.BottomMargin);
}

QMargins TdifinzoomForm::FrameMargins() const
{
    // The four widths of the window manager's border, all zero as long as the frame and the inside
    // coincide.
    const QRect f = frameGeometry(), g = geometry();
    return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
}

void TdifinzoomForm::PlaceFrame(const QRect& frame)
{
    // Frame and margins are recorded so that KeepInPlace can tell later that the margins have
    // changed. The flag is up during setGeometry because the move and resize events it causes come
    // back to KeepInPlace.
    wantedFrame_ = frame;
    placedWith_ = FrameMargins();
    placing_ = true;
    setGeometry(frame.marginsRemoved(placedWith_));
    placing_ = false;
}

void TdifinzoomForm::KeepInPlace()
{
    if (placing_ || !isWindow())
        return;
    const QMargins m = FrameMargins();
    // PlaceFrame stores the new margins, so this branch is not taken again until they change once
    // more.
    if (wantedFrame_.isValid() && m != placedWith_) {
        // The window manager has put its frame around the window: the frame goes where
        // it was wanted, not the window's inside.
        PlaceFrame(wantedFrame_);
        return;
    }
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // QRect's bottom is the last row inside, so one is added to get the edge. Without a screen the
    // large number works as no limit.
    const int bottom = screen ? screen->availableGeometry().bottom() + 1 : 100000;
    const QRect frame = frameGeometry();
    const QRect kept = KeepBelow(frame, MinTop, bottom);
    if (kept != frame) {
        placing_ = true;
        setGeometry(kept.marginsRemoved(m));
        placing_ = false;
    }
}

void TdifinzoomForm::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    KeepInPlace();
}

void TdifinzoomForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    KeepInPlace();
}

void TdifinzoomForm::closeEvent(QCloseEvent* event)
{
    // The deletion set by WA_DeleteOnClose comes after this handler, so a directly connected
    // receiver of closed still finds a living window.
    QWidget::closeEvent(event);
    emit closed();
}
