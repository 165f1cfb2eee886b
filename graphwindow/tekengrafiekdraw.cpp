// The graph window's picture: drawing into the back buffer, the overlays over it,
// and the view settings that change the drawing.
#include <cmath>

#include <QAction>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

#include "formula/dialogs.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/sidewindows.h"
#include "graphwindow/sliders.h"
#include "graphwindow/tekengrafiek.h"
#include "plotting/functielijst.h"

namespace {

// The fallback is a function-local static, so the returned reference stays valid after the call
// even when no profile is loaded.
const tinstelobject& Profile()
{
    static const tinstelobject builtIn;
    return CurrentProfile ? *CurrentProfile : builtIn;
}

// Exact comparison is enough here: the drawn position is a plain copy of the wanted one, so an
// unmoved point compares equal and costs no repaint.
bool SamePoint(const TMarkedPoint& a, const TMarkedPoint& b)
{
    return a.X == b.X && a.Y == b.Y;
}

// A whole number 1..9 from a typed text, else 0.
int LineWidthFromText(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Zero doubles as the rejection value, so callers can test the result directly in an if: " 3 "
    // gives 3, while "12", "0" and "abc" all give 0.
    return ok && value >= 1 && value <= 9 ? value : 0;
}

} // namespace

// Redraws the whole picture into CleanImage, copies it to BackBuffer and lets updatescherm put the
// overlays on top. Returns false without touching either image when there is no document or an
// animation is running; PaintBox1Paint relies on that result to supply a blank picture.
bool Ttekengrafiekform::tekenfuncties()
{
    tfunctielijst* doc = CurrentGraphDocument.get();
    if (!doc || AnimationRunning)
        return false;
    // No hourglass while dragging or while sliders move the graphs continuously.
    const bool busy = !Dragging && !(Sliders && Sliders->ParameterFrameShown());
    // Override cursors stack, so each set needs its restore. Keeping the decision in `busy` makes
    // the two match even if the drag or slider state changes during the drawing.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);

    const QFontMetrics fm(PaintBox1->font());
    LineHeight = fm.height() + fm.leading();
    const QSize size = PaintBox1->size();
    if (CleanImage.size() != size)
        CleanImage = QImage(size, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the label layer must be cleared before the paint box
    // lays it over the picture.
    if (ScreenLabels.size() != size) {
        ScreenLabels = QImage(size, QImage::Format_ARGB32_Premultiplied);
        ScreenLabels.fill(Qt::transparent);
    }

    // The drawing takes its log flags from the menu checks. They pass through
    // CorrectLogarithmicView together with the view and are written back, so the menu shows the
    // same flags that the settings receive below.
    bool logX = xaslogaritmisch1->isChecked();
    bool logY = yaslogaritmisch1->isChecked();
    CorrectLogarithmicView(View, logX, logY);
    xaslogaritmisch1->setChecked(logX);
    yaslogaritmisch1->setChecked(logY);

    TGraphPictureSettings settings;
    settings.LogX = logX;
    settings.LogY = logY;
    settings.Font = PaintBox1->font();
    settings.DotRadius = LabelOffset;
    settings.Lampposts = Profile().lantaarnpaal;
    if (SpeedButton10->isChecked() && SpeedButton10->isEnabled()) {
        IncreaseDiagramFunction = ActiveFunction;
        settings.IncreaseFunction = ActiveFunction;
    }
    const TGraphPictureResult result = DrawGraphPicture(CleanImage, *doc, View, settings, FamilyPalette);
    Mapping = result.Mapping;
    LeftMargin = result.Placement.LeftMargin;
    BottomMargin = result.Placement.BottomMargin;
    // A result of 0 means no new step: the previous TraceStep stays in force.
    if (result.TraceStep != 0)
        TraceStep = result.TraceStep;
    TraceDecimals = result.TraceDecimals;

    // Must be set before updatescherm: the fresh copy holds no overlays, and restoring pixels
    // saved from the previous picture would damage it.
    FullRefresh = true;
    BackBuffer = CleanImage.copy();
    if (!tracebutton->isChecked())
        TraceOn = false;
    // The list marker survives a redraw only while the list window shows its table. The curve
    // marker is dropped at each redraw and its owner has to ask for it again; the zoom rectangle's
    // wish is left alone, so it is drawn over the new picture.
    if (!ListWindow || !ListWindow->TableShown())
        ListPointShown = false;
    CurvePointShown = false;
    updatescherm();
    if (busy)
        QApplication::restoreOverrideCursor();
    return true;
}

// Draws a filled disc at a world point on BackBuffer, first saving the pixels below it so that
// updatescherm can take it off again. The size of the saved square is that of `saveBitmap`, which
// the caller must have allocated.
void Ttekengrafiekform::zetrondje(const TMarkedPoint& point, QImage& saveBitmap, QPoint& savedAt, TColor colour)
{
    // With XScale 40, XOffset 200 and MarkerRadius 5, X = 1.5 falls on pixel 260 and the square
    // starts at 255.
    const int left = RoundToPixel(Mapping.XScale * point.X + Mapping.XOffset) - MarkerRadius;
    const int top = RoundToPixel(Mapping.YScale * point.Y + Mapping.YOffset) - MarkerRadius;
    savedAt = QPoint(left, top);
    // Near an edge part of the square lies outside BackBuffer and has no source pixels; that part
    // stays white. The saving has to come before the disc is drawn, or the disc itself would be
    // saved.
    saveBitmap.fill(Qt::white);
    {
        QPainter save(&saveBitmap);
        save.drawImage(QPoint(0, 0), BackBuffer, QRect(left, top, saveBitmap.width(), saveBitmap.height()));
    }
    QPainter canvas(&BackBuffer);
    const QColor c = ColorFromTColor(colour);
    canvas.setPen(QPen(c));
    canvas.setBrush(c);
    canvas.drawEllipse(QRect(QPoint(left, top), QPoint(left + 2 * MarkerRadius, top + 2 * MarkerRadius)));
}

// Brings the overlays in line with what their owners want, repainting as little as it can. `level`
// is the highest layer that changed: 1 trace label, 2 list marker, 3 curve marker, 4 zoom
// rectangle, 5 everything. Layers up to that level are removed in the reverse of their drawing
// order and then drawn again.
void Ttekengrafiekform::updatescherm()
{
    if (AnimationRunning)
        return;
    const tfunctielijst* doc = CurrentGraphDocument.get();
    const bool together = doc && doc->TraceTogether;
    auto restore = [this](const QImage& saved, const QPoint& at) {
        QPainter canvas(&BackBuffer);
        canvas.drawImage(at, saved);
    };

    int level = 0;
    bool recopy = false;
    if (FullRefresh) {
        ListPointDrawn = CurvePointDrawn = ZoomRectDrawn = false;
        TraceLabelShown = false;
        level = 5;
    } else {
        bool traceChange = TraceOn != TraceLabelShown;
        if (TraceOn && TraceLabelShown) {
            if (together) {
                traceChange = TraceColumn != LastTraceColumn;
                recopy = traceChange;
            } else {
                // For a whole-number function the label snaps to the nearest whole x. With 0.1
                // units per pixel and -5 at the left edge, column 73 is x = 2.3, which rounds to 2
                // and gives column 70. Mouse moves that round to the same x therefore cause no
                // repaint.
                if (TraceFunction && TraceFunction->WholeNumbers && Mapping.XScale != 0) {
                    const Extended x = std::round(TraceColumn * Mapping.XUnitsPerPixel + Mapping.XAtLeftEdge);
                    TraceColumn = static_cast<int>(std::lround(Mapping.XScale * x + Mapping.XOffset));
                }
                traceChange = TraceColumn != LastTraceColumn || TraceFunction != LastTraceFunction;
            }
        }
        // An overlay counts as changed when it appears, disappears or moves while shown. The later
        // tests overwrite `level` with a higher number, so the highest change wins.
        if (ListPointShown != ListPointDrawn || (ListPointShown && !SamePoint(ListPoint, ListPointDrawnAt)))
            level = 2;
        else if (traceChange)
            level = 1;
        if (CurvePointShown != CurvePointDrawn || (CurvePointShown && !SamePoint(CurvePoint, CurvePointDrawnAt)))
            level = 3;
        if (ZoomRectShown != ZoomRectDrawn || (ZoomRectShown && ZoomRect != ZoomRectDrawnRect))
            level = 4;
        // Drawing the frame a second time erases it, which works only with the rectangle that was
        // actually drawn, not the new ZoomRect. It goes first because the marker restores below
        // would change pixels under the frame.
        if (level > 3 && ZoomRectDrawn) {
            QPainter canvas(&BackBuffer);
            DrawXorFrame(ZoomRectDrawnRect, canvas);
            ZoomRectDrawn = false;
        }
        // The curve marker goes before the list marker: where they overlap, its saved pixels
        // contain the list marker and would bring it back if restored last.
        if (level > 2 && CurvePointDrawn) {
            restore(CurveMarkerSave, CurveMarkerAt);
            CurvePointDrawn = false;
        }
        if (level > 1 && ListPointDrawn) {
            restore(ListMarkerSave, ListMarkerAt);
            ListPointDrawn = false;
        }
        if (level >= 1 && TraceLabelShown && !together) {
            if (!ScreenLabels.isNull()) {
                QPainter labels(&ScreenLabels);
                // Painting transparent colour in the normal mode would leave the old label in
                // place; Clear mode really empties the pixels.
                labels.setCompositionMode(QPainter::CompositionMode_Clear);
                labels.fillRect(LabelSaveRect.adjusted(0, 0, 1, 1), Qt::transparent);
            }
            PaintBox1->update(LabelSaveRect.adjusted(0, 0, 1, 1));
            TraceLabelShown = false;
        }
    }
    if (level > 1) {
        ListPointDrawn = ListPointShown;
        if (ListPointShown) {
            zetrondje(ListPoint, ListMarkerSave, ListMarkerAt, clRed);
            ListPointDrawnAt = ListPoint;
        }
    }
    if (level > 2) {
        CurvePointDrawn = CurvePointShown;
        if (CurvePointShown) {
            zetrondje(CurvePoint, CurveMarkerSave, CurveMarkerAt, clRed);
            CurvePointDrawnAt = CurvePoint;
        }
    }
    if (level > 3) {
        ZoomRectDrawn = ZoomRectShown;
        if (ZoomRectShown) {
            QPainter canvas(&BackBuffer);
            DrawXorFrame(ZoomRect, canvas);
            ZoomRectDrawnRect = ZoomRect;
        }
    }
    FullRefresh = false;
    if (level > 1 || recopy) {
        // The whole back buffer goes to the screen: the labels on it are gone.
        if (!ScreenLabels.isNull())
            ScreenLabels.fill(Qt::transparent);
        // During a paint event the caller draws BackBuffer right after this, so asking for another
        // update would only cause a needless second paint.
        if (!painting_)
            PaintBox1->update();
    }
    // Labels come last, because the label layer may just have been wiped. The column and function
    // are remembered for the comparison in the next call.
    if (level >= 1 && TraceOn) {
        if (together) {
            tracedubbelzetten(TraceColumn);
        } else {
            tracezetten(TraceColumn);
            LastTraceFunction = TraceFunction;
        }
        LastTraceColumn = TraceColumn;
    }
}

// Redraws lazily: a back buffer whose size differs from the paint box is rebuilt here, so a resize
// is picked up at the next paint. While an animation runs the existing buffer is shown as it is.
void Ttekengrafiekform::PaintBox1Paint(QPainter& painter)
{
    if (!AnimationRunning && BackBuffer.size() != PaintBox1->size()) {
        painting_ = true;
        if (!tekenfuncties()) {
            // The blank image gets the paint box's size, so the next paint finds matching sizes
            // and does not try again.
            BackBuffer = QImage(PaintBox1->size(), QImage::Format_RGB32);
            BackBuffer.fill(Qt::white);
        }
        painting_ = false;
    }
    painter.drawImage(QPoint(0, 0), BackBuffer);
    if (!ScreenLabels.isNull())
        painter.drawImage(QPoint(0, 0), ScreenLabels);
    DrawAnimationTurtles(painter);
}

// Takes the view back to the ranges stored in the document's axes and makes it the scroll base,
// with both bars at 0. It does not draw; that is left to the caller.
void Ttekengrafiekform::origineel()
{
    const tfunctielijst* doc = CurrentGraphDocument.get();
    if (doc && doc->Axes) {
        const t_assen& axes = *doc->Axes;
        View = {axes.XMin, axes.XMax, axes.YMin, axes.YMax};
        // An empty y range would give no usable scale, so it borrows the x range: x -5..5 with y
        // 0..0 becomes y -5..5.
        if (View.YMin == View.YMax) {
            View.YMin = View.XMin;
            View.YMax = View.XMax;
        }
    }
    ScrollBase = View;
    ScrollBar1->setValue(0);
    ScrollBar3->setValue(0);
}

// ---- view settings ----

void Ttekengrafiekform::Vierkant1Click()
{
    // Makes one unit equally long on both axes, correcting for different horizontal and vertical
    // dpi. One range is widened about its centre, or from 0 when it starts there, so what was
    // visible stays visible.
    const Extended dx = logicalDpiX(), dy = logicalDpiY();
    const Extended w = PaintBox1->width(), hp = PaintBox1->height();
    // Empty ranges or an empty paint box would lead to a division by zero below.
    if (View.XMax == View.XMin || View.YMax == View.YMin || w <= 0 || hp <= 0)
        return;
    const Extended sx = w / (View.XMax - View.XMin);
    const Extended sy = hp / (View.YMax - View.YMin);
    // On 800 x 600 pixels with equal dpi, x -10..10 gives sx = 40 and yLength = 15, so y -2..2
    // grows to -7.5..7.5.
    const Extended yLength = (dx / dy) * hp / sx;
    Extended yMin = 0, yMax = yLength;
    if (View.YMin != 0) {
        const Extended centre = (View.YMin + View.YMax) / 2;
        yMin = centre - yLength / 2;
        yMax = centre + yLength / 2;
    }
    // Here y already needs more room than that, so x grows instead: in the same window y -10..10
    // gives sy = 30 and an x length of about 26.7.
    if (View.YMax > yMax) {
        const Extended xLength = (dy / dx) * w / sy;
        if (View.XMin == 0) {
            View.XMax = xLength;
        } else {
            const Extended centre = (View.XMin + View.XMax) / 2;
            View.XMin = centre - xLength / 2;
            View.XMax = centre + xLength / 2;
        }
    } else {
        View.YMin = yMin;
        View.YMax = yMax;
    }
    ScrollBase = View;
    ScrollBar1->setValue(0);
    ScrollBar3->setValue(0);
    tekenfuncties();
}

void Ttekengrafiekform::SetPlotStyle(int style)
{
    if (!CurrentGraphDocument)
        return;
    CurrentGraphDocument->PlotStyle = static_cast<quint8>(style);
    CheckOne({Lijnplot1, Puntplot1, Randomplot1, Binaryplot1}, style == 0 ? Lijnplot1 : Puntplot1);
    updategrafieken(false);
}

void Ttekengrafiekform::SetPointDensity(int density)
{
    if (!CurrentGraphDocument)
        return;
    CurrentGraphDocument->PointDensity = static_cast<quint8>(density);
    CheckOne({Eenpaarpunten1, Normaal1, Veelpunten1},
        density == 0 ? Eenpaarpunten1 : density == 1 ? Normaal1 : Veelpunten1);
    updategrafieken(false);
}

void Ttekengrafiekform::ToggleLogAxis(bool horizontal)
{
    // The item's own check has already toggled; the axes keep it.
    QAction* item = horizontal ? xaslogaritmisch1 : yaslogaritmisch1;
    if (CurrentGraphDocument && CurrentGraphDocument->Axes) {
        if (horizontal)
            CurrentGraphDocument->Axes->LogX = item->isChecked();
        else
            CurrentGraphDocument->Axes->LogY = item->isChecked();
    }
    tekenfuncties();
}

// Moves in steps of 2. Starting from 0, the offset stops at 40 going up and at -4 going down,
// since -2 still passes the lower test.
void Ttekengrafiekform::ChangeLetterSize(bool larger)
{
    if (larger && LetterSizeOffset < 40)
        LetterSizeOffset += 2;
    else if (!larger && LetterSizeOffset >= -3)
        LetterSizeOffset -= 2;
    tekenfuncties();
}

void Ttekengrafiekform::Lijndikte1Click()
{
    if (!CurrentGraphDocument || !CurrentGraphDocument->Axes)
        return;
    QString text = QString::number(CurrentGraphDocument->Axes->PenWidth);
    if (!InputQueryDialog(QStringLiteral("Geef lijndikte assen"), QStringLiteral("Lijndikte"), text))
        return;
    // Text that is not a whole number from 1 to 9 yields 0: the old width stays and nothing is
    // redrawn.
    if (const int width = LineWidthFromText(text)) {
        CurrentGraphDocument->Axes->PenWidth = static_cast<qint16>(width);
        tekenfuncties();
    }
}

void Ttekengrafiekform::Lijndiktegrafiek1Click()
{
    if (!CurrentGraphDocument)
        return;
    QString text = QString::number(CurrentGraphDocument->LineWidth);
    if (!InputQueryDialog(QStringLiteral("Geef lijndikte grafiek"), QStringLiteral("Lijndikte"), text))
        return;
    if (const int width = LineWidthFromText(text)) {
        CurrentGraphDocument->LineWidth = width;
        tekenfuncties();
    }
}

void Ttekengrafiekform::SetGridStyle(int style)
{
    // The menu check moves even when there is no document to store the style in.
    CheckOne({Geen1, Stippen1, Lijnen1}, style == 0 ? Geen1 : style == 1 ? Stippen1 : Lijnen1);
    if (!CurrentGraphDocument || !CurrentGraphDocument->Axes)
        return;
    CurrentGraphDocument->Axes->GridStyle = static_cast<TGridStyle>(style);
    updategrafieken(true);
}

void Ttekengrafiekform::SpeedButton10Click()
{
    // Tracing stops before the graphs are updated; the button's own check is read by tekenfuncties
    // when it draws.
    tracesuit();
    updategrafieken(false);
}

namespace {
// A pair of items of which exactly one is checked: a click on either moves the check
// to the other one. `clicked` has already toggled itself (null: a call from code).
void TogglePair(QAction* a, QAction* b, QAction* clicked)
{
    // A call from code has toggled nothing yet, so both items are swapped here.
    if (!clicked) {
        const bool aWasChecked = a->isChecked();
        a->setChecked(!aWasChecked);
        b->setChecked(aWasChecked);
        return;
    }
    // With `a` checked, a click on `b` leaves both checked and `a` is cleared; a click on `a`
    // leaves neither and `b` is set. Either click thus swaps the pair.
    QAction* other = clicked == a ? b : a;
    if (!a->isChecked() && !b->isChecked())
        other->setChecked(true); // the checked one was clicked
    else if (a->isChecked() && b->isChecked())
        other->setChecked(false); // the unchecked one was clicked
}
} // namespace

void Ttekengrafiekform::Continue1Click(QAction* clicked)
{
    TogglePair(Continue1, Stapjes1, clicked);
}

void Ttekengrafiekform::Eenfunctie1Click(QAction* clicked)
{
    TogglePair(Eenfunctie1, Tegelijk1, clicked);
    // Stored before updatescherm runs, because that chooses between the one-function label and the
    // combined one from this flag.
    if (CurrentGraphDocument)
        CurrentGraphDocument->TraceTogether = Tegelijk1->isChecked();
    FullRefresh = true;
    updatescherm();
}

void Ttekengrafiekform::Veeldecimalen1Click()
{
    // The global changes before the open tables are refilled. The window pointers are QPointers,
    // which turn null when their window is destroyed, so the tests also cover windows already
    // gone.
    ManyDecimals = Veeldecimalen1->isChecked();
    if (ListWindow) {
        ListWindow->RefillTable();
        ListWindow->update();
    }
    if (VerticalTableWindow) {
        VerticalTableWindow->Refill(false);
        VerticalTableWindow->update();
    }
    if (HorizontalTableWindow) {
        HorizontalTableWindow->Refill(false);
        HorizontalTableWindow->update();
    }
}
