#pragma once
// The parameter sliders of the graph window: up to three slider frames, one per
// slider parameter of the document (or one frame with a choice box for four or
// more), and the curve-trace slider for t. A value set on a frame goes to every
// formula and curve that has a slider parameter of that name; the host then redraws
// the picture and refills its tables.
//
// The collecting, the frame layout and the writing of values are plain functions on
// the document; TGraphSliders holds the frames and wires them to those.
#include <functional>
#include <vector>

#include <QObject>
#include <QString>

#include "formula/extended.h"

class QLayout;
class QWidget;
class TFrame1;
class tfunctielijst;
class tkromme;
class tparam;

// One slider name with the parameter of the first item that has it.
struct TSliderParameter {
    QString Name;
    tparam* Param = nullptr;
};

// The names of every slider parameter of the document, formulas first, then curves,
// each with the parameter of the first item that has it, sorted without regard to
// case. Every item in slider mode with parameters gets a family size of 1.
std::vector<TSliderParameter> CollectSliderParameters(tfunctielijst& document);

// Which collected name each frame shows (-1: the frame is hidden); with four or more
// names only the first frame shows, with its choice box.
struct TSliderFrameLayout {
    int Frame4 = -1, Frame2 = -1, Frame3 = -1;
    bool ChoiceBox = false;
};
TSliderFrameLayout SliderFrameLayoutFor(int nameCount);

// Writes `value` as the slider value of every slider parameter called `name`, in
// the formulas and/or the curves of the document, and into the parameter's constant
// slot so the next evaluation uses it.
void ApplySliderValue(tfunctielijst& document, const QString& name, Extended value, bool formulas, bool curves);

// What the sliders ask of the window that holds them.
struct TSliderHost {
    std::function<tfunctielijst*()> Document;
    // The values were applied: redraw the picture and refill the value tables.
    std::function<void()> Redraw;
    std::function<tkromme*()> CurveToTrace;
    // The curve slider moved to t; (x, y) is the point to mark, NoValue for none.
    std::function<void(Extended t, Extended x, Extended y)> CurveSliderMoved;
};

class TGraphSliders : public QObject {
    Q_OBJECT
public:
    // The frames are made as children of `parent` and added to `layout` (bottom to
    // top in the order Framekromme, Frame3, Frame2, Frame4), all hidden.
    TGraphSliders(QWidget* parent, QLayout* layout, TSliderHost host);
    ~TGraphSliders() override;

    // Fills the frames from the document (before every full drawing). Filling writes
    // nothing into the document.
    void vulschuiven();
    // The name chosen in Frame4's choice box.
    void frame1ComboBox1Change();
    // A frame's value text changed (typed, dragged, run or set).
    void frame1Edit1Change(TFrame1* frame);
    // Enter in a frame's value edit, or the focus leaving it: a text that was not taken
    // (no number, or outside the range) gives way to the value in use again.
    void frame1Edit1Done(TFrame1* frame);
    // Applies the values of the frames that are shown and redraws.
    void ScrollBar2Change();
    // Stops the automatic runs of the three parameter frames.
    void StopRuns();
    // "Trace kromme": the curve slider is shown exactly while a curve to trace exists
    // and the button is down; it then spans the curve's t range from its middle.
    // Returns whether it is shown.
    bool ShowCurveSlider(bool buttonDown);
    bool CurveSliderShown() const;
    bool ParameterFrameShown() const; // Frame4 is shown
    Extended CurveSliderValue() const;

    TFrame1* Frame4 = nullptr; // with the choice box
    TFrame1* Frame2 = nullptr;
    TFrame1* Frame3 = nullptr;
    TFrame1* Framekromme = nullptr; // "t"

    bool SliderApplyBusy = false;

private:
    void setFrame(TFrame1* frame, const TSliderParameter& p);
    void applyToDocument();
    void curveMoved();
    bool parameterFrame(TFrame1* frame) const;

    TSliderHost host_;
    std::vector<TSliderParameter> names_;
    bool filling_ = false;
};
