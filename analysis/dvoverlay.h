#pragma once
// The function f(x) (or f(t)) and the parametric curve x(t), y(t) that the
// differential-equation windows lay over their picture: their drawing in a full
// redraw, their dialogs, their formula displays in the right panel, the remove and
// view commands, and the slider frame for their slider parameters. The overlays live
// in the window's document; the host tells where they are and what to do around a
// change (end a run, redraw).
#include <functional>
#include <memory>
#include <vector>

#include <QObject>
#include <QString>

#include "formula/extended.h"
#include "formula/painting.h"

class QAction;
class QFrame;
class QPainter;
class QWidget;
class TFrame1;
class Tformule;
class t_assen;
class tfunctie;
class tkromme;
struct TAxesMapping;
struct TAxesPlacement;
struct TViewBounds;

class TDiffEqOverlays : public QObject {
public:
    struct Host {
        std::function<std::unique_ptr<tfunctie>&()> Function;
        std::function<std::unique_ptr<tkromme>&()> Curve;
        std::function<const t_assen&()> Axes;
        std::function<bool()> Busy;     // a run (or a slider redraw) is going on
        std::function<void()> EndRun;   // before a dialog
        std::function<void()> Redraw;   // the full redraw of the picture
        // True: family members in the family colours unless one-coloured (first order);
        // false: every graph green (second order).
        bool FamilyColours = true;
        // Whether the curve may be drawn now (the first-order window needs "x").
        std::function<bool()> CurveAllowed;
    };

    // The displays go on `panel` (absolute places), the slider frame is the host's.
    TDiffEqOverlays(QWidget* owner, QWidget* panel, TFrame1* frame, Host host);

    // Draws both overlays with their families; call between the axes and the field.
    void Draw(QPainter& canvas, int width, int height, const TAxesPlacement& placement, const TViewBounds& view,
        const TAxesMapping& mapping);

    // Commands.
    void EditFunction(); // "f(x)" / "&Functie..."
    void EditCurve();    // "x(t),y(t)" / "&Kromme..."
    void RemoveFunction(); // "Functie &wissen"
    void RemoveCurve();    // "Kromme w&issen"
    void RemoveBoth();     // the overlay part of "&Alles wissen"
    void DisplayDoubleClicked(int display); // 2, 3, 4

    // Lays out the displays below `top` of the panel; the caption's variable is `variable`.
    void updateformules();
    void vulschuiven();
    void schuifaanpassen();
    void TekenenMetSchuif();
    void FrameValueTyped(); // the frame's value edit changed

    QString Variable = QStringLiteral("x"); // "f(x)=" or "f(t)="
    int Top = 0;                            // where the first display stands on the panel
    QString SliderName;
    Tformule* formule2 = nullptr;
    Tformule* formule3 = nullptr;
    Tformule* formule4 = nullptr;
    QFrame* Bevel3 = nullptr;
    QFrame* Bevel4 = nullptr;
    TFrame1* TFrame11 = nullptr;
    QAction* ShowFunctionAction = nullptr; // "&Functievoorschrift"
    QAction* ShowCurveAction = nullptr;    // "&Vergelijkingen kromme"
    QAction* RemoveFunctionAction = nullptr;
    QAction* RemoveCurveAction = nullptr;

    // What the last Draw drew: one colour per graph, function graphs first.
    std::vector<TColor> FunctionColoursDrawn;
    std::vector<TColor> CurveColoursDrawn;

private:
    QWidget* owner_;
    Host host_;
    bool sliderBusy_ = false;
};
