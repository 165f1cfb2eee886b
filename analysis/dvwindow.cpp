/*
 * Shared pieces for the differential equation windows: a menu that keeps its choices in the check
 * marks of its actions, a dialog for the step, and helpers that lay out, redraw and zoom the
 * picture. Nothing here stores a document; callers pass in the view, the mapping or the text and
 * get results back through references. Build has to run before CheckMethod, CheckStepSwitch and
 * Method, which use the action pointers without a test. A full redraw starts with DrawDiffEqAxes
 * and goes on with the painter it leaves open.
 */
#include "analysis/dvwindow.h"

#include <algorithm>

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include "analysis/dvform.h"
#include "formula/dialogs.h"
#include "formula/numbertext.h"
#include "plotting/axes.h"
#include "plotting/plotview.h"
#include "plotting/sliderframe.h"
#include "plotting/viewgeometry.h"
#include "plotting/zoomrect.h"

// The two step switch actions hold `this`, so the struct must stay at its address while the menu
// is in use. Choosing a method sets no marks here; that is left to the callback, through
// CheckMethod.
void TDiffEqMethodMenu::Build(QMenu& menu, QObject* context, std::function<void()> askStep,
    std::function<void(int)> method, std::function<void(int)> stepSwitch)
{
    Step = menu.addAction(StepCaption(QStringLiteral("0.1")), context, askStep);
    menu.addSeparator();
    Euler = menu.addAction(QStringLiteral("&Euler"), context, [method] { method(0); });
    Heun = menu.addAction(QStringLiteral("Euler met &voorspeller"), context, [method] { method(1); });
    RungeKutta = menu.addAction(QStringLiteral("Runge-&Kutta"), context, [method] { method(2); });
    menu.addSeparator();
    BestX = menu.addAction(QStringLiteral("&Beste X"), context, [this, stepSwitch] {
        // A click toggles a checkable action, so choosing the item already marked would clear it.
        // Setting both marks again prevents that, and XOnly() is right by the time the callback
        // asks.
        CheckStepSwitch(0);
        stepSwitch(0);
    });
    BestXY = menu.addAction(QStringLiteral("Beste X of Beste &Y"), context, [this, stepSwitch] {
        CheckStepSwitch(1);
        stepSwitch(1);
    });
    for (QAction* a : {Euler, Heun, RungeKutta, BestX, BestXY})
        a->setCheckable(true);
}

void TDiffEqMethodMenu::CheckMethod(int method)
{
    Euler->setChecked(method == 0);
    Heun->setChecked(method == 1);
    RungeKutta->setChecked(method == 2);
}

void TDiffEqMethodMenu::CheckStepSwitch(int stepSwitch)
{
    BestX->setChecked(stepSwitch == 0);
    BestXY->setChecked(stepSwitch != 0);
}

int TDiffEqMethodMenu::Method() const
{
    // With no method marked, as just after Build, the answer is 1.
    return RungeKutta->isChecked() ? 2 : Euler->isChecked() ? 0 : 1;
}

QString MethodCaption(int method)
{
    static const char* const names[3] = {"Euler", "Euler met voorspeller", "Runge Kutta"};
    return QString::fromLatin1(names[std::clamp(method, 0, 2)]);
}

QString StepCaption(const QString& text)
{
    return QStringLiteral("Rekenstap  ") + text;
}

bool AskDiffEqStep(Extended current, Extended& value, QString& text)
{
    // The caller's text changes even when the result is false; the value is written after both
    // checks. A negative step passes.
    text = FormatValueBrief(-1, current);
    if (!InputQueryDialog(QStringLiteral("Invoer Stapgrootte"), QStringLiteral("Stapgrootte berekening"), text))
        return false;
    Extended v = 0;
    QString message;
    if (!TextToValue(text, v, message)) {
        ShowMessageDialog(message, QString(), mtWarning, {mbOK});
        return false;
    }
    if (v == 0) {
        ShowMessageDialog(DiffEqMessage::NonZero, QString(), mtWarning, {mbOK});
        return false;
    }
    value = v;
    return true;
}

TPlotView* AddDiffEqPicture(QWidget* parent, QHBoxLayout& row, TFrame1*& frame)
{
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* view = new TPlotView(parent);
    view->setMinimumSize(100, 100);
    column->addWidget(view, 1);
    frame = new TFrame1(parent);
    frame->setFixedHeight(40);
    frame->hide();
    column->addWidget(frame);
    row.addLayout(column, 1);
    return view;
}

void DrawDiffEqAxes(TPlotView& view, t_assen& axes, const TViewBounds& b, TAxesMapping& mapping,
    TAxesPlacement& placement, QPainter& p)
{
    view.ResizeLayers();
    const int w = view.Base.width(), h = view.Base.height();
    p.begin(&view.Base);
    p.setFont(view.font());
    p.setPen(Qt::black);
    // A one-pixel pen draws one pixel beyond the given size: a width of 200 gives columns 0 to
    // 199.
    p.drawRect(0, 0, w - 1, h - 1);
    bool logX = false, logY = false;
    axes.ComputeTicks(w, h, b.XMin, b.XMax, b.YMin, b.YMax, false, false, logX, logY);
    axes.Draw(w, h, p, b.XMin, b.XMax, b.YMin, b.YMax, false, false, mapping, placement);
}

void ShowZoomRectangle(TPlotView& view, const TZoomRectangle& rect)
{
    if (!rect.Active) {
        view.ClearOverlay();
        return;
    }
    // The overlay is drawn after this call returns, so it holds its own copy. normalized() covers
    // a pull up or to the left, where Second lies before First.
    const TZoomRectangle r = rect;
    view.SetOverlay([r](QPainter& q) {
        q.setPen(Qt::black);
        q.setBrush(Qt::NoBrush);
        q.drawRect(QRect(r.First, r.Second).normalized());
    });
}

bool TDiffEqMethodMenu::XOnly() const
{
    // False before Build, when there is no action yet.
    return BestX && BestX->isChecked();
}

bool ZoomDiffEqView(TZoomRectangle& rect, TViewBounds& view, const TAxesMapping& mapping, const QWidget& picture,
    bool out)
{
    return ApplyZoom(rect, view, mapping, picture.width(), picture.height(), out);
}
