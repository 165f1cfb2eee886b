// The zoom buttons of every topic window that zooms on the middle of its picture:
// "Uitzoomen" after "Inzoomen" (and the other way round), both without a band, gives
// the view back within a pixel, also when the origin leaves or enters the view on the
// way and the axes take or give up the margin for their labels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>

#include "analysis/dvform.h"
#include "analysis/secdvform.h"
#include "analysis/xyform.h"
#include "extra/recurfase.h"
#include "extra/recurform.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "plotting/compilefun.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "../analysis/xy_support.h"
#include "sequence_support.h"
#include "tests/support/pictures.h"

namespace {

// One window as the table drives it: show a view, press a zoom button, read the view
// and the mapping of its last drawing.
struct TZoomingWindow {
    std::shared_ptr<QWidget> Keep; // the window (and whatever owns it)
    std::function<void(const TViewBounds&)> Show;
    std::function<void(bool out)> Zoom;
    std::function<TViewBounds()> View;
    std::function<TAxesMapping()> Mapping;
    std::function<QImage()> Picture;
};

TZoomingWindow FirstOrder()
{
    CurrentDiffEqDocument = tdvobject::Create();
    CurrentDiffEqDocument->Formula = tfunctie::CreateFromText(QStringLiteral("y"));
    CompileFunction(*CurrentDiffEqDocument->Formula, *CurrentDiffEqDocument->Axes, false);
    CurrentDiffEqDocument->Complete = true;
    auto w = std::make_shared<Tdvform>();
    w->resize(800, 600);
    w->prepform();
    w->prepareform();
    w->show();
    w->PaintBox1->resize(500, 400);
    Tdvform* p = w.get();
    return {w, [p](const TViewBounds& v) { p->View = v; p->rebuildscherm(); }, [p](bool out) { p->Zoom(out); },
        [p] { return p->View; }, [p] { return p->Mapping; }, [p] { return p->PaintBox1->Base; }};
}

TZoomingWindow SecondOrder()
{
    CurrentSecondOrderDocument = tsecdvobject::Create();
    tsecdvobject& d = *CurrentSecondOrderDocument;
    d.Formula = tfunctie::CreateFromText(QStringLiteral("-y"));
    d.Axes->VertName.clear();
    CompileFunction(*d.Formula, *d.Axes, false);
    d.Axes->VertName = QStringLiteral("y");
    d.Complete = true;
    auto w = std::make_shared<Tsecdvform>();
    w->resize(800, 600);
    w->show();
    w->PaintBox1->resize(500, 400);
    w->prepareform();
    Tsecdvform* p = w.get();
    return {w, [p](const TViewBounds& v) { p->View = v; p->rebuildscherm(); }, [p](bool out) { p->Zoom(out); },
        [p] { return p->View; }, [p] { return p->Mapping; }, [p] { return p->PaintBox1->Base; }};
}

TZoomingWindow TwoVariables()
{
    CurrentTwoVariableDocument = SurfaceDocument(QStringLiteral("x^2+y^2"));
    auto w = std::make_shared<Txyform>();
    w->resize(1000, 700);
    w->prepareform();
    w->show();
    w->SpeedButton2->click(); // both views, the level view among them
    Txyform* p = w.get();
    return {w, [p](const TViewBounds& v) { p->View = v; p->levels(); }, [p](bool out) { p->Zoom(out); },
        [p] { return p->View; }, [p] { return p->LevelMapping; }, [p] { return p->PaintBox3->Base; }};
}

std::shared_ptr<Trecurform> SequencesWindow(const QStringList& lines)
{
    CurrentSequenceDocument = SequenceDocument(lines);
    auto w = std::make_shared<Trecurform>();
    w->prepform();
    w->prepareform();
    w->resize(1000, 700);
    w->show();
    QApplication::processEvents();
    w->tekenenscherm();
    return w;
}

TZoomingWindow SequencesPicture()
{
    auto w = SequencesWindow({"u(n)=0.3*u(n-1)+4", "u(Nmin)=4"});
    Trecurform* p = w.get();
    return {w, [p](const TViewBounds& v) { p->ViewBounds = v; p->tekenenscherm(); }, [p](bool out) { p->Zoom(out); },
        [p] { return p->ViewBounds; }, [p] { return p->Drawing.Mapping; }, [p] { return p->PaintBox1->Base; }};
}

TZoomingWindow PhaseDiagram()
{
    auto owner = SequencesWindow({"u(n)=-u(n-1)", "u(Nmin)=1", "v(n)=-u(n-1)*0.5", "v(Nmin)=-1"});
    owner->DrawPhaseAction->trigger();
    QApplication::processEvents();
    TrecurfaseForm* p = owner->PhaseWindow;
    if (!p)
        return {};
    return {owner,
        [p](const TViewBounds& v) {
            p->View = v;
            p->DrawAxes();
            p->startenoplossen();
            p->CurrentIndex = p->FinalIndex;
            p->tekenenscherm(p->FinalIndex);
        },
        [p](bool out) { p->Zoom(out); }, [p] { return p->View; }, [p] { return p->Mapping; }, [p] { return p->PaintBox1->Base; }};
}

void ExpectWithinAPixel(const TViewBounds& got, const TViewBounds& want, const TAxesMapping& m, const char* what)
{
    const double px = double(std::fabs(m.XUnitsPerPixel)), py = double(std::fabs(m.YUnitsPerPixel));
    EXPECT_NEAR(double(got.XMin), double(want.XMin), px) << what;
    EXPECT_NEAR(double(got.XMax), double(want.XMax), px) << what;
    EXPECT_NEAR(double(got.YMin), double(want.YMin), py) << what;
    EXPECT_NEAR(double(got.YMax), double(want.YMax), py) << what;
}

TEST(TopicZoom, OutUndoesInAndInUndoesOutWithoutABandInEveryWindow)
{
    const struct {
        const char* name;
        TZoomingWindow (*open)();
        const char* picture;
    } windows[] = {{"first-order equation", FirstOrder, "dv"}, {"second-order equation", SecondOrder, "2de"},
        {"two variables, level view", TwoVariables, "xy"}, {"sequences", SequencesPicture, "rijen"},
        {"phase diagram", PhaseDiagram, "fase"}};
    // The origin inside, a sixth from the lower left corner: the middle half leaves it
    // out, so the axes move to the border with their labels beside the picture. And
    // the other way: from that middle half out to where the axes cross again.
    const struct {
        const char* what;
        TViewBounds view;
        bool firstOut;
    } steps[] = {{"in, then out", {-5, 25, -5, 25}, false}, {"out, then in", {2.5, 17.5, 2.5, 17.5}, true},
        {"in, then out, axes crossing", {-15, 15, -10, 10}, false}};
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        const TZoomingWindow z = w.open();
        ASSERT_TRUE(z.Keep);
        for (const auto& s : steps) {
            z.Show(s.view);
            const TViewBounds before = z.View();
            const QString name = QStringLiteral("zoom-%1-%2").arg(w.picture).arg(&s - steps);
            KeepPicture(z.Picture(), name + QStringLiteral("-a.png"));
            z.Zoom(s.firstOut);
            ASSERT_NE(z.View().XMax - z.View().XMin, before.XMax - before.XMin) << s.what;
            KeepPicture(z.Picture(), name + QStringLiteral("-b.png"));
            z.Zoom(!s.firstOut);
            KeepPicture(z.Picture(), name + QStringLiteral("-c.png"));
            ExpectWithinAPixel(z.View(), before, z.Mapping(), s.what);
        }
    }
    CurrentDiffEqDocument.reset();
    CurrentSecondOrderDocument.reset();
    CurrentTwoVariableDocument.reset();
    CurrentSequenceDocument.reset();
}

} // namespace
