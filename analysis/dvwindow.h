#pragma once
// What the windows of first- and second-order equations share: the picture with its
// slider frame below, the method menu, asking the step, the axes of a full redraw and
// the zoom rectangle on the screen.
#include <functional>
#include <memory>

#include <QSize>
#include <QString>

#include "formula/extended.h"
#include "shell/documenttopic.h"
#include "shell/showedit.h"

class QAction;
class QHBoxLayout;
class QMenu;
class QObject;
class QPainter;
class QWidget;
class TFrame1;
class TPlotView;
class t_assen;
struct TAxesMapping;
struct TAxesPlacement;
struct TViewBounds;
struct TZoomRectangle;

// "Rekenstap", the three methods and the two step switches of the "&Methode" menu.
struct TDiffEqMethodMenu {
    QAction* Step = nullptr;
    QAction* Euler = nullptr;
    QAction* Heun = nullptr;
    QAction* RungeKutta = nullptr;
    QAction* BestX = nullptr;
    QAction* BestXY = nullptr;

    // The items, with their actions: `method` gets 0, 1 or 2, `stepSwitch` 0 or 1.
    void Build(QMenu& menu, QObject* context, std::function<void()> askStep, std::function<void(int)> method,
        std::function<void(int)> stepSwitch);
    void CheckMethod(int method); // also checks the others off
    void CheckStepSwitch(int stepSwitch);
    int Method() const;
    bool XOnly() const; // "&Beste X" is checked
};

// The name a method shows in the "Methode" box: "Euler", "Euler met voorspeller",
// "Runge Kutta".
QString MethodCaption(int method);

// "Rekenstap  " and the step's text.
QString StepCaption(const QString& text);

// "Invoer Stapgrootte": true with the new step and the text typed; a text that is no
// number gets its message, 0 gets "Kies getal ongelijk 0".
bool AskDiffEqStep(Extended current, Extended& value, QString& text);

// The picture on the left with the slider frame (hidden) under it, in `row`.
TPlotView* AddDiffEqPicture(QWidget* parent, QHBoxLayout& row, TFrame1*& frame);

// The start of a full redraw: white layers with a border, the ticks and the axes for
// the view; `painter` is left open on the base layer.
void DrawDiffEqAxes(TPlotView& view, t_assen& axes, const TViewBounds& bounds, TAxesMapping& mapping,
    TAxesPlacement& placement, QPainter& painter);

// A zoom button or a press inside the rectangle: the new view, or false after the
// refusal's message.
bool ZoomDiffEqView(TZoomRectangle& rect, TViewBounds& view, const TAxesMapping& mapping, const QWidget& picture,
    bool out);

// The pulled rectangle over the screen layer while it is active.
void ShowZoomRectangle(TPlotView& view, const TZoomRectangle& rect);

// Opens a topic whose window works on `global`: the definition dialog first while the
// document is not complete, and Cancel there puts the document as it was back.
template <class Doc, class Window, class Dialog>
void OpenDiffEqDocumentTopic(std::unique_ptr<Doc>& global, void (Dialog::*fill)(), QSize size)
{
    std::unique_ptr<Doc> copy;
    const auto doc = [&global]() -> Doc& {
        if (!global)
            global = Doc::Create();
        return *global;
    };
    TDocumentTopicSteps steps;
    steps.ensureDocument = [doc] { doc(); };
    steps.complete = [doc] { return doc().Complete; };
    steps.resultWindow = [size] {
        auto* w = new Window();
        w->resize(size);
        w->prepareform();
        return static_cast<TshoweditForm*>(w);
    };
    steps.beforeDialog = [&copy, doc] { copy = Doc::CreateCopy(doc()); };
    steps.definitionDialog = [fill] {
        auto* d = new Dialog();
        (d->*fill)();
        return static_cast<QDialog*>(d);
    };
    steps.cancelled = [&copy, &global] {
        if (copy)
            global = std::move(copy);
    };
    OpenDocumentTopic(steps);
}
