/*
 * Draws one function graph family and one parametric curve family over a picture that belongs to a
 * host, and keeps their formula displays and slider frame in step with them. The function and the
 * curve live with the host and are fetched anew through its callbacks, so an edit or removal
 * replaces the object there and then refreshes displays, slider and picture. The slider path runs
 * from the frame's edit to FrameValueTyped, then to TekenenMetSchuif, which writes the value into
 * the formulas and asks the host for a redraw. That redraw is expected to come back to Draw, which
 * compiles the formulas and plots each family member with its own constants.
 */
#include "analysis/dvoverlay.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "plotting/axes.h"
#include "plotting/compilefun.h"
#include "plotting/defcurve.h"
#include "plotting/functielijst.h"
#include "plotting/itemedit.h"
#include "plotting/kromme.h"
#include "plotting/plotfunction.h"
#include "plotting/sliderframe.h"
#include "plotting/viewgeometry.h"

namespace {
constexpr TColor OverlayGreen = clGreen; // (0, 128, 0)

TColor MemberColour(int q)
{
    // Index 0 of the table is skipped and the colours repeat after 15 members: q = 0 gives entry
    // 1, q = 14 gives entry 15, q = 15 gives entry 1 again.
    return CurveColours[q % 15 + 1];
}

// Axes whose only variable is `name`: the overlays are functions of one variable.
t_assen OneVariableAxes(const QString& name)
{
    t_assen a;
    a.HorzName = name;
    return a;
}

// The slider value into parameter `name` of f, in its list and in its code.
void SetSliderValue(tfunctie* f, const QString& name, Extended v)
{
    if (!f || !f->Parameters)
        return;
    const int i = f->Parameters->IndexOf(name);
    if (i < 0)
        return;
    // Both places must get the value: schuifaanpassen reads the list entry back as the slider
    // position, while the compiled code evaluates with its own constant. Those constants count
    // from 1, the list from 0.
    f->Parameters->Param(i).SliderBegin = v;
    f->Compiled.SetConstant(i + 1, v);
}

// The curve's mode decides, not the mode its formulas were saved with.
void SetMemberValues(tfunctie& f, bool sliderMode, int q)
{
    for (int i = 0; i < f.ParameterCount(); ++i)
        f.Compiled.SetConstant(i + 1, f.Parameters->Param(i).ValueFor(sliderMode, q));
}

// The result points into the formula's own parameter list, so it must not be kept across an edit
// or removal of that formula. Null means there is no formula, no list or no such name.
const tparam* FindParam(const tfunctie* f, const QString& name)
{
    if (!f || !f->Parameters)
        return nullptr;
    const int i = f->Parameters->IndexOf(name);
    return i < 0 ? nullptr : &f->Parameters->Param(i);
}

void FrameDisplay(QFrame* bevel, const QRect& r)
{
    // The frame stands 4 pixels outside the display on each side, and is lowered so that it lies
    // behind the formula instead of covering it.
    bevel->setGeometry(r.adjusted(-4, -4, 4, 4));
    bevel->show();
    bevel->lower();
}
} // namespace

// The displays and frames are children of the panel and the actions are children of this object,
// so Qt deletes them. The host's callbacks are kept for the whole life of the object and must stay
// callable that long.
TDiffEqOverlays::TDiffEqOverlays(QWidget* owner, QWidget* panel, TFrame1* frame, Host host)
    : QObject(owner), TFrame11(frame), owner_(owner), host_(std::move(host))
{
    for (Tformule** d : {&formule2, &formule3, &formule4}) {
        *d = new Tformule(panel);
        (*d)->setKanchange(false);
        (*d)->hide();
    }
    formule2->ondblclick = [this](Tformule&) { DisplayDoubleClicked(2); };
    formule3->ondblclick = [this](Tformule&) { DisplayDoubleClicked(3); };
    formule4->ondblclick = [this](Tformule&) { DisplayDoubleClicked(4); };
    for (QFrame** b : {&Bevel3, &Bevel4}) {
        *b = new QFrame(panel);
        (*b)->setFrameStyle(QFrame::Panel | QFrame::Raised);
        (*b)->hide();
    }
    ShowFunctionAction = new QAction(QStringLiteral("&Functievoorschrift"), this);
    ShowCurveAction = new QAction(QStringLiteral("&Vergelijkingen kromme"), this);
    for (QAction* a : {ShowFunctionAction, ShowCurveAction}) {
        a->setCheckable(true);
        a->setChecked(true);
        // Qt emits triggered for a user's choice but not for setChecked, so code that ticks these
        // actions itself has to call updateformules as well.
        connect(a, &QAction::triggered, this, [this] { updateformules(); });
    }
    RemoveFunctionAction = new QAction(QStringLiteral("Functie &wissen"), this);
    RemoveCurveAction = new QAction(QStringLiteral("Kromme w&issen"), this);
    RemoveFunctionAction->setEnabled(false);
    RemoveCurveAction->setEnabled(false);
    connect(RemoveFunctionAction, &QAction::triggered, this, [this] { RemoveFunction(); });
    connect(RemoveCurveAction, &QAction::triggered, this, [this] { RemoveCurve(); });
    if (TFrame11) {
        TFrame11->hide();
        // The activated signal comes only from the user; filling the list in vulschuiven does not
        // raise it.
        connect(TFrame11->ComboBox1, &QComboBox::activated, this, [this] { schuifaanpassen(); });
        // Unlike activated, textChanged also follows text set by code, so FrameValueTyped can be
        // entered while a slider redraw is still going on; sliderBusy_ stops it from nesting.
        connect(TFrame11->Edit1, &QLineEdit::textChanged, this, [this] { FrameValueTyped(); });
    }
}

void TDiffEqOverlays::Draw(QPainter& canvas, int width, int height, const TAxesPlacement& placement,
    const TViewBounds& view, const TAxesMapping& mapping)
{
    FunctionColoursDrawn.clear();
    CurveColoursDrawn.clear();
    const auto colourOf = [this](bool oneColour, int q) {
        return host_.FamilyColours && !oneColour ? MemberColour(q) : OverlayGreen;
    };
    if (tfunctie* f = host_.Function().get()) {
        // Compiled once for the whole family; inside the loop only the constants change from
        // member to member.
        CompileFunction(*f, OneVariableAxes(host_.Axes().HorzName), false);
        // The stored count n gives the members 0 .. n.
        for (int q = 0; q <= std::max(0, int(f->GraphCount)); ++q) {
            f->SetParameterConstants(q);
            const TColor c = colourOf(f->OneColour, q);
            canvas.setPen(QPen(ColorFromTColor(c), 1));
            PlotFunction(*f, width, height, placement.LeftMargin, placement.BottomMargin, canvas, view.XMin,
                view.XMax, view.YMin, view.YMax, mapping, false, false, c, view.XMin, view.XMax);
            FunctionColoursDrawn.push_back(c);
        }
    }
    tkromme* k = host_.Curve().get();
    // A curve needs both formulas. A host without a CurveAllowed callback places no restriction on
    // it.
    if (k && k->XFormula && k->YFormula && (!host_.CurveAllowed || host_.CurveAllowed())) {
        const t_assen tAxes = OneVariableAxes(QStringLiteral("t"));
        CompileFunction(*k->XFormula, tAxes, false);
        CompileFunction(*k->YFormula, tAxes, false);
        // Here the count is the number of members itself: 3 gives q = 0, 1 and 2, and 0 draws
        // nothing, whereas the function above always gets at least one graph.
        for (int q = 0; q < k->GraphCount; ++q) {
            SetMemberValues(*k->XFormula, k->SliderMode, q);
            SetMemberValues(*k->YFormula, k->SliderMode, q);
            const TColor c = colourOf(k->OneColour, q);
            canvas.setPen(QPen(ColorFromTColor(c), 1));
            PlotCurve(*k, width, height, placement.LeftMargin, placement.BottomMargin, canvas, view.XMin, view.XMax,
                view.YMin, view.YMax, mapping, false, false, c, k->TMin, k->TMax);
            CurveColoursDrawn.push_back(c);
        }
    }
    // Leaves a plain black pen, so that what the caller draws next does not take the colour of the
    // last member.
    canvas.setPen(QPen(Qt::black, 1));
}

void TDiffEqOverlays::EditFunction()
{
    // The run is ended before the dialog opens, so it stays ended even when the user cancels.
    if (host_.EndRun)
        host_.EndRun();
    // The dialog works on copies in a temporary list, which leaves the host's function and axes
    // untouched until the result is accepted.
    auto list = tfunctielijst::Create();
    list->Axes = t_assen::CreateCopy(host_.Axes());
    tfunctie* edited = nullptr;
    if (const auto& f = host_.Function())
        edited = list->Add(tfunctie::CreateCopy(*f));
    const QString caption = Variable == QLatin1String("t") ? QStringLiteral("f(t) =") : QStringLiteral("f(x) =");
    // The leading colons are needed: without them the name would find this method rather than the
    // global dialog function.
    if (!::EditFunction(edited, owner_, *list, nullptr, false, false, false, true, true, caption))
        return;
    std::unique_ptr<tfunctie> taken;
    // The first function left in the list is the result. If there is none, taken stays null and
    // the assignment below removes the function from the host.
    for (int i = 0; i < list->Count(); ++i)
        if (list->IsFunction(i)) {
            TGraphItem item = list->Take(i);
            taken = item.TakeFunction();
            break;
        }
    // This destroys the previous function, so no raw pointer to it or to its parameters may be
    // used from here on.
    host_.Function() = std::move(taken);
    updateformules();
    vulschuiven();
    host_.Redraw();
}

void TDiffEqOverlays::EditCurve()
{
    if (host_.EndRun)
        host_.EndRun();
    TtweefunForm dialog(owner_);
    const std::unique_ptr<tkromme>& old = host_.Curve();
    dialog.IsNew = !old;
    dialog.AllowEmpty = true;
    if (old) {
        dialog.LoadCurve(*old);
    } else {
        dialog.RadioButton2->setChecked(true); // "Schuifparameter"
    }
    auto names = std::make_unique<t_assen>();
    names->HorzName = QStringLiteral("x");
    names->VertName = QStringLiteral("y");
    dialog.Axes = std::move(names);
    dialog.prepareform();
    if (dialog.ShowModal() != mrOk)
        return;
    std::unique_ptr<tkromme> curve;
    // An empty first formula counts as clearing the curve: the pointer stays null and the host's
    // curve is removed.
    if (!dialog.formule1->IsEmpty()) {
        curve = tkromme::Create();
        dialog.StoreCurve(*curve);
    }
    host_.Curve() = std::move(curve);
    vulschuiven();
    updateformules();
    host_.Redraw();
}

void TDiffEqOverlays::RemoveFunction()
{
    host_.Function().reset();
    RemoveFunctionAction->setEnabled(false);
    // The view option is ticked again, otherwise a function defined later would start with its
    // formula hidden.
    ShowFunctionAction->setChecked(true);
    updateformules();
    vulschuiven();
    host_.Redraw();
}

void TDiffEqOverlays::RemoveCurve()
{
    host_.Curve().reset();
    RemoveCurveAction->setEnabled(false);
    ShowCurveAction->setChecked(true);
    updateformules();
    vulschuiven();
    host_.Redraw();
}

void TDiffEqOverlays::RemoveBoth()
{
    host_.Function().reset();
    host_.Curve().reset();
    // The remove actions need no separate handling here, because updateformules disables them once
    // both pointers are null.
    ShowFunctionAction->setChecked(true);
    ShowCurveAction->setChecked(true);
    updateformules();
    vulschuiven();
    host_.Redraw();
}

void TDiffEqOverlays::DisplayDoubleClicked(int display)
{
    // Editing would end the run, so a double click during one is ignored.
    if (host_.Busy && host_.Busy())
        return;
    if (display == 2 && host_.Function())
        EditFunction();
    else
        EditCurve();
}

void TDiffEqOverlays::updateformules()
{
    const tfunctie* f = host_.Function().get();
    const tkromme* k = host_.Curve().get();
    // Displays are handed out in this order to whatever is shown, so with no function the curve
    // takes formula2 and formula3. One function and two curve formulas are the maximum, which
    // keeps the index within the three.
    std::vector<Tformule*> free{formule2, formule3, formule4};
    std::size_t used = 0;
    int top = Top;
    const auto place = [&](const tfunctie& source, const QString& prefix) {
        Tformule* d = free[used++];
        d->SetCopyWithPrefix(source, prefix);
        d->UpdateLayout();
        d->resize(d->sizeHint());
        d->move(4, top);
        d->show();
        top += d->GetFormulaHeight() + 10;
        return d;
    };
    Bevel3->hide();
    Bevel4->hide();
    if (f && ShowFunctionAction->isChecked()) {
        Tformule* d = place(*f, Variable == QLatin1String("t") ? QStringLiteral("f(t)=") : QStringLiteral("f(x)="));
        FrameDisplay(Bevel3, d->geometry());
    }
    if (k && k->XFormula && k->YFormula && ShowCurveAction->isChecked()) {
        Tformule* x = place(*k->XFormula, QStringLiteral("x(t)="));
        Tformule* y = place(*k->YFormula, QStringLiteral("y(t)="));
        // One frame surrounds both curve formulas, as wide as the wider one. QRect's bottom is the
        // last row inside, hence the 1 added: x starting at 50 and y ending at 119 give a height
        // of 70.
        const int w = std::max(x->width(), y->width());
        FrameDisplay(Bevel4, QRect(x->x(), x->y(), w, y->geometry().bottom() - x->y() + 1));
    }
    for (std::size_t i = used; i < free.size(); ++i)
        free[i]->hide();
    RemoveFunctionAction->setEnabled(f != nullptr);
    RemoveCurveAction->setEnabled(k != nullptr);
    if (QWidget* panel = formule2->parentWidget())
        panel->setMinimumHeight(top - Top > 0 ? top + 4 : 0);
}

void TDiffEqOverlays::vulschuiven()
{
    if (!TFrame11)
        return;
    QComboBox* combo = TFrame11->ComboBox1;
    const QString remembered = SliderName;
    combo->clear();
    const auto add = [combo](const tfunctie* f) {
        if (!f || !f->Parameters)
            return;
        for (int i = 0; i < f->Parameters->Count(); ++i)
            if (combo->findText(f->Parameters->Name(i), Qt::MatchFixedString) < 0)
                combo->addItem(f->Parameters->Name(i));
    };
    if (const tfunctie* f = host_.Function().get(); f && f->SliderMode)
        add(f);
    if (const tkromme* k = host_.Curve().get(); k && k->SliderMode) {
        add(k->XFormula.get());
        add(k->YFormula.get());
    }
    const int n = combo->count();
    TFrame11->setVisible(n > 0);
    if (n == 0) {
        // With no slider parameter left, a running animation has to stop too, since the frame that
        // controls it is now hidden.
        TFrame11->Model().Running = false;
        TFrame11->zettimer();
        return;
    }
    // The user's earlier choice is kept if that name still exists; otherwise the first name is
    // taken. schuifaanpassen must be called by hand to load its range.
    const int at = combo->findText(remembered, Qt::MatchFixedString);
    combo->setCurrentIndex(at >= 0 ? at : 0);
    schuifaanpassen();
    combo->setVisible(n > 1);
    TFrame11->Label1->setVisible(n == 1);
    if (n == 1)
        TFrame11->Label1->setText(combo->itemText(0));
}

void TDiffEqOverlays::schuifaanpassen()
{
    if (!TFrame11 || TFrame11->ComboBox1->currentIndex() < 0)
        return;
    const QString name = TFrame11->ComboBox1->currentText();
    // The first formula that knows the name supplies the range, in the order function, x(t), y(t);
    // differing ranges in the later ones are not looked at.
    const tparam* p = FindParam(host_.Function().get(), name);
    if (const tkromme* k = host_.Curve().get(); !p && k) {
        p = FindParam(k->XFormula.get(), name);
        if (!p)
            p = FindParam(k->YFormula.get(), name);
    }
    if (!p)
        return;
    // Set before the range, so that a redraw set off by a change in the edit already writes to the
    // new parameter.
    SliderName = name;
    TFrame11->SetRange(true, p->SliderFrom, p->SliderTo, p->SliderBegin);
}

void TDiffEqOverlays::FrameValueTyped()
{
    Extended v = 0;
    QString message;
    TSliderModel& m = TFrame11->Model();
    // Unreadable or out-of-range text leaves the model alone: with a range of 0 to 10, typing 12
    // keeps the old value, and the redraw below uses that one.
    if (TextToValue(TFrame11->Edit1->text(), v, message) && m.Min <= v && v <= m.Max && m.Value != v) {
        m.Value = v;
        TFrame11->teken();
    }
    if (!sliderBusy_ && !(host_.Busy && host_.Busy()))
        TekenenMetSchuif();
}

void TDiffEqOverlays::TekenenMetSchuif()
{
    if (!TFrame11 || TFrame11->isHidden())
        return;
    sliderBusy_ = true;
    Extended v = 0;
    // The value may change while the picture is being redrawn. Nested calls are blocked by
    // sliderBusy_, so the loop repeats until the value drawn is also the current one.
    do {
        v = TFrame11->Model().Value;
        if (tfunctie* f = host_.Function().get(); f && f->SliderMode)
            SetSliderValue(f, SliderName, v);
        if (tkromme* k = host_.Curve().get(); k && k->SliderMode) {
            SetSliderValue(k->XFormula.get(), SliderName, v);
            SetSliderValue(k->YFormula.get(), SliderName, v);
        }
        host_.Redraw();
    } while (TFrame11->Model().Value != v);
    sliderBusy_ = false;
}
