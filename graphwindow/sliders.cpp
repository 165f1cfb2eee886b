/*
 * Carries values between the slider parameters of a graph document and the frames that move them.
 * vulschuiven collects the names, divides them over Frame4, Frame2 and Frame3 and loads their
 * ranges; a changed edit text then goes through frame1Edit1Change to ScrollBar2Change, which
 * writes the shown values into the document and has the host redraw. The t slider writes nothing
 * there and just reports a curve point to the host. Two flags stop feedback: filling_ while frames
 * are loaded, SliderApplyBusy while values are applied. The collected names hold bare pointers
 * into the document, so vulschuiven must run again after items or parameters are removed.
 */
#include "graphwindow/sliders.h"

#include <algorithm>

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "formula/functie.h"
#include "formula/numbertext.h"
#include "graphwindow/trace.h"
#include "plotting/functielijst.h"
#include "plotting/kromme.h"
#include "plotting/sliderframe.h"

namespace {

// The first item to bring a name wins: if a formula has "a" and a later curve "A", they share one
// slider, which takes its range and start from the formula.
void collect(std::vector<TSliderParameter>& names, const QString& name, tparam* param)
{
    for (const TSliderParameter& p : names)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return;
    names.push_back({name, param});
}

} // namespace

std::vector<TSliderParameter> CollectSliderParameters(tfunctielijst& document)
{
    std::vector<TSliderParameter> names;
    for (int i = 0; i < document.Count(); ++i) {
        tfunctie* f = document.Function(i);
        if (!f || !f->SliderMode || f->ParameterCount() == 0)
            continue;
        // A side effect on the document: with a slider the item is drawn for one parameter value
        // at a time, not as a family.
        f->GraphCount = 1;
        for (int p = 0; p < f->ParameterCount(); ++p)
            collect(names, f->Parameters->Name(p), &f->Parameters->Param(p));
    }
    for (int i = 0; i < document.Count(); ++i) {
        tkromme* c = document.Curve(i);
        if (!c || !c->SliderMode || c->Parameters.empty())
            continue;
        c->GraphCount = 1;
        // The index p runs over the curve's own list, which joins the parameters of its x and y
        // formulas; an entry for which ParameterAt gives null is left out.
        for (int p = 0; p < c->ParameterCount(); ++p)
            if (tparam* param = c->ParameterAt(p))
                collect(names, c->Parameters[static_cast<std::size_t>(p)].Name, param);
    }
    std::stable_sort(names.begin(), names.end(), [](const TSliderParameter& a, const TSliderParameter& b) {
        return a.Name.compare(b.Name, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Frame4 is used for any count above zero, which is why ParameterFrameShown can test that frame
// alone. The sorted names run backwards over the frames: a, b, c put c in Frame4, b in Frame2 and
// a in Frame3.
TSliderFrameLayout SliderFrameLayoutFor(int nameCount)
{
    TSliderFrameLayout layout;
    switch (nameCount) {
    case 0:
        break;
    case 1:
        layout.Frame4 = 0;
        break;
    case 2:
        layout.Frame4 = 1;
        layout.Frame2 = 0;
        break;
    case 3:
        layout.Frame4 = 2;
        layout.Frame2 = 1;
        layout.Frame3 = 0;
        break;
    default:
        layout.Frame4 = 0;
        layout.ChoiceBox = true;
        break;
    }
    return layout;
}

void ApplySliderValue(tfunctielijst& document, const QString& name, Extended value, bool formulas, bool curves)
{
    if (name.isEmpty())
        return;
    for (int i = 0; i < document.Count(); ++i) {
        if (tfunctie* f = document.Function(i); f && formulas) {
            if (!f->SliderMode || !f->Parameters)
                continue;
            const int p = f->Parameters->IndexOf(name);
            if (p < 0)
                continue;
            // SliderBegin is what the next vulschuiven loads into the frame, so without this the
            // slider would jump back; the constant slot is what evaluation reads. Parameter p
            // lives in slot p + 1, so the first parameter is written to slot 1.
            f->Parameters->Param(p).SliderBegin = value;
            f->Compiled.SetConstant(p + 1, value);
        } else if (tkromme* c = document.Curve(i); c && curves) {
            if (!c->SliderMode)
                continue;
            // The loop goes on after a match, because the same name may occur in both the x and
            // the y formula, and each has its own constants. entry.Index counts within the owning
            // formula, not within this list.
            for (const TCurveParameter& entry : c->Parameters) {
                if (entry.Name.compare(name, Qt::CaseInsensitive) != 0)
                    continue;
                tfunctie* owner = entry.InYFormula ? c->YFormula.get() : c->XFormula.get();
                if (!owner || !owner->Parameters || entry.Index < 0 || entry.Index >= owner->ParameterCount())
                    continue;
                owner->Parameters->Param(entry.Index).SliderBegin = value;
                owner->Compiled.SetConstant(entry.Index + 1, value);
            }
        }
    }
}

// ---------------------------------------------------------------------------------

TGraphSliders::TGraphSliders(QWidget* parent, QLayout* layout, TSliderHost host)
    : QObject(parent), host_(std::move(host))
{
    // The parent widget owns the frames and deletes them, so the destructor has nothing to
    // release.
    Framekromme = new TFrame1(parent);
    Frame3 = new TFrame1(parent);
    Frame2 = new TFrame1(parent);
    Frame4 = new TFrame1(parent);
    Framekromme->Label1->setText(QStringLiteral("t"));
    for (TFrame1* f : {Frame4, Frame2, Frame3, Framekromme}) {
        f->setFixedHeight(40);
        f->setVisible(false);
        if (layout)
            layout->addWidget(f);
        // Typing, dragging and running all reach the document by way of this edit text.
        connect(f->Edit1, &QLineEdit::textChanged, this, [this, f] { frame1Edit1Change(f); });
        connect(f->Edit1, &QLineEdit::editingFinished, this, [this, f] { frame1Edit1Done(f); });
    }
    // The signal activated comes from a choice by the user, not from setCurrentIndex, so
    // vulschuiven calls the handler itself.
    connect(Frame4->ComboBox1, &QComboBox::activated, this, [this] { frame1ComboBox1Change(); });
}

TGraphSliders::~TGraphSliders() = default;

bool TGraphSliders::parameterFrame(TFrame1* frame) const
{
    return frame == Frame4 || frame == Frame2 || frame == Frame3;
}

void TGraphSliders::setFrame(TFrame1* frame, const TSliderParameter& p)
{
    frame->setVisible(true);
    frame->ComboBox1->setVisible(false);
    frame->Label1->setVisible(true);
    frame->Label1->setText(p.Name);
    frame->SetRange(true, p.Param->SliderFrom, p.Param->SliderTo, p.Param->SliderBegin);
}

void TGraphSliders::vulschuiven()
{
    tfunctielijst* document = host_.Document ? host_.Document() : nullptr;
    // Read before the clear below, which would lose the user's choice.
    const QString remembered = Frame4->ComboBox1->currentText();
    // From here to the end, text changes caused by loading still update the frame models but are
    // not applied to the document.
    filling_ = true;
    Frame4->ComboBox1->clear();
    names_ = document ? CollectSliderParameters(*document) : std::vector<TSliderParameter>();
    for (const TSliderParameter& p : names_)
        Frame4->ComboBox1->addItem(p.Name);
    // A timer left running would go on stepping a frame that may now stand for another parameter.
    StopRuns();

    const TSliderFrameLayout layout = SliderFrameLayoutFor(static_cast<int>(names_.size()));
    const auto place = [this](TFrame1* frame, int index) {
        if (index < 0)
            frame->setVisible(false);
        else
            setFrame(frame, names_[static_cast<std::size_t>(index)]);
    };
    if (layout.ChoiceBox) {
        Frame4->setVisible(true);
        Frame4->ComboBox1->setVisible(true);
        Frame4->Label1->setVisible(false);
        Frame2->setVisible(false);
        Frame3->setVisible(false);
        // The match ignores case, as the collecting does; a name that has gone falls back to the
        // first one.
        const int at = Frame4->ComboBox1->findText(remembered, Qt::MatchFixedString);
        Frame4->ComboBox1->setCurrentIndex(at >= 0 ? at : 0);
        frame1ComboBox1Change();
    } else {
        place(Frame4, layout.Frame4);
        place(Frame2, layout.Frame2);
        place(Frame3, layout.Frame3);
    }
    filling_ = false;
}

void TGraphSliders::frame1ComboBox1Change()
{
    const int i = Frame4->ComboBox1->currentIndex();
    if (i < 0 || i >= static_cast<int>(names_.size()))
        return;
    const TSliderParameter& p = names_[static_cast<std::size_t>(i)];
    // The label is hidden beside the choice box, yet applyToDocument takes the parameter name from
    // it. It must change before SetRange: a text change there may be applied at once, and would
    // otherwise write the new value under the old name.
    Frame4->Label1->setText(p.Name);
    Frame4->SetRange(true, p.Param->SliderFrom, p.Param->SliderTo, p.Param->SliderBegin);
}

void TGraphSliders::frame1Edit1Change(TFrame1* frame)
{
    Extended v = 0;
    QString message;
    bool accepted = false;
    if (TextToValue(frame->Edit1->text(), v, message) && frame->Model().Min <= v && v <= frame->Model().Max) {
        accepted = true;
        // The model is updated even while filling or applying; the flags below hold back just the
        // round through the document. That lets ScrollBar2Change notice a value that arrived
        // during its redraw.
        if (frame->Model().Value != v) {
            frame->Model().Value = v;
            frame->teken();
        }
    }
    // A value typed outside the range, or no number, changes nothing.
    if (!accepted || filling_ || SliderApplyBusy)
        return;
    if (parameterFrame(frame))
        ScrollBar2Change();
    // Also done after a parameter change, since the curve's point at the same t may have moved.
    // isHidden, unlike isVisible, does not depend on whether the parent window is on screen.
    if (!Framekromme->isHidden())
        curveMoved();
}

void TGraphSliders::frame1Edit1Done(TFrame1* frame)
{
    Extended v = 0;
    QString message;
    const TSliderModel& model = frame->Model();
    if (TextToValue(frame->Edit1->text(), v, message) && model.Min <= v && v <= model.Max && v == model.Value)
        return;
    // The value in use is already applied: only the text changes, without a new
    // round through the document.
    const QSignalBlocker quiet(frame->Edit1);
    // With value 2 in the range 0 to 5, a typed 7 becomes 2 again. The signals are blocked because
    // the text is rounded: 1.234 shown with two decimals would be read back as 1.23 and replace
    // the value.
    frame->Edit1->setText(FixedText(model.Value, model.Decimals));
}

void TGraphSliders::curveMoved()
{
    if (!host_.CurveSliderMoved)
        return;
    const Extended t = Framekromme->Model().Value;
    // Without a curve the point stays NoValue, so the host gets t but has nothing to mark.
    Extended x = NoValue, y = NoValue;
    if (tkromme* curve = host_.CurveToTrace ? host_.CurveToTrace() : nullptr)
        CurvePointAt(*curve, t, x, y);
    host_.CurveSliderMoved(t, x, y);
}

void TGraphSliders::applyToDocument()
{
    tfunctielijst* document = host_.Document ? host_.Document() : nullptr;
    if (!document)
        return;
    // A hidden frame keeps its last name and value, but has no say: its value may
    // belong to a parameter that is no longer shown.
    for (TFrame1* f : {Frame4, Frame2, Frame3}) {
        if (f->isHidden())
            continue;
        ApplySliderValue(*document, f->Label1->text(), f->Model().Value, true, true);
    }
}

void TGraphSliders::ScrollBar2Change()
{
    // A change that arrives while the values are being applied is caught by the
    // second round.
    for (int round = 0; round < 4; ++round) {
        // If Frame4 stands at 1.5 and becomes 1.6 during the redraw, the comparison with w fails
        // and the next round applies 1.6. The limit of four rounds ends the loop even if the value
        // keeps changing.
        SliderApplyBusy = true;
        const Extended w = Frame4->Model().Value;
        applyToDocument();
        if (host_.Redraw)
            host_.Redraw();
        SliderApplyBusy = false;
        if (Frame4->Model().Value == w)
            break;
    }
}

void TGraphSliders::StopRuns()
{
    // Framekromme is left out, so a run of the t slider survives a refill.
    for (TFrame1* f : {Frame4, Frame2, Frame3}) {
        f->Model().Running = false;
        f->SpeedButton1->setChecked(false);
        f->Timer1->stop();
    }
}

bool TGraphSliders::ShowCurveSlider(bool buttonDown)
{
    tkromme* curve = host_.CurveToTrace ? host_.CurveToTrace() : nullptr;
    const bool shown = curve && buttonDown;
    Framekromme->setVisible(shown);
    if (shown) {
        filling_ = true;
        // A range of 0 to 6 starts at t = 3. filling_ keeps the loading from reporting; the call
        // of curveMoved below then reports the start point once.
        Framekromme->SetRange(true, curve->TMin, curve->TMax, (curve->TMin + curve->TMax) / 2);
        filling_ = false;
        Framekromme->teken();
        curveMoved();
    } else if (host_.CurveSliderMoved) {
        host_.CurveSliderMoved(NoValue, NoValue, NoValue); // the marker goes
    }
    return shown;
}

bool TGraphSliders::ParameterFrameShown() const
{
    return !Frame4->isHidden();
}

bool TGraphSliders::CurveSliderShown() const
{
    return !Framekromme->isHidden();
}

// A hidden slider still returns its last value, so ask CurveSliderShown first.
Extended TGraphSliders::CurveSliderValue() const
{
    return Framekromme->Model().Value;
}
