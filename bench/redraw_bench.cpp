// Redraws a pupil waits for while dragging, resizing or typing, at 1280 x 1024, each
// timed beside playing back the same final primitives alone (recorded from the redraw's
// own drawing), alternately in one run: the ratio is what the redraw adds to the
// drawing itself. A frame is 16 ms.
//
// Usage: redraw_bench [benchmark options]
//        redraw_bench --dump folder   (the pictures of each redraw, to compare builds byte for byte)
//        redraw_bench --drag steps    (under a display: the 3-D view's frames a second while the
//                                      angle is dragged, the window maximised, 3-D view alone)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include "analysis/dvstep.h"
#include "analysis/lindvform.h"
#include "analysis/lindvpanes.h"
#include "analysis/xyform.h"
#include "analysis/xysurface.h"
#include "bench/recorder.h"
#include "extra/complex.h"
#include "extra/complexobject.h"
#include "extra/complexpicture.h"
#include "extra/geld.h"
#include "extra/geldcharts.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numberedit.h"
#include "plotting/compilefun.h"
#include "plotting/functielijst.h"
#include "plotting/linebatch.h"
#include "plotting/plotview.h"
#include "plotting/topicdocs.h"
#include "shell/documents.h"
#include "topics/increasemodel.h"

#include <QElapsedTimer>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace {

constexpr int ScreenWidth = 1280, ScreenHeight = 1024;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Times `redraw` and the play-back of `primitives` (recorded from the same drawing)
// alternately; the benchmark's own time is the redraw's.
void Compare(benchmark::State& state, const std::function<void()>& redraw,
    const std::function<void(QPainter&)>& primitives, QSize size)
{
    double redrawTotal = 0, aloneTotal = 0;
    // The play-back has its own picture, so it does not disturb what the redraw drew.
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        redraw();
        const auto t1 = Clock::now();
        // Cleared between the two timed stretches, so the fill counts for neither.
        image.fill(Qt::white);
        const auto t2 = Clock::now();
        {
            QPainter p(&image);
            primitives(p);
        }
        const auto t3 = Clock::now();
        // The library uses this time only for benchmarks registered with UseManualTime; otherwise
        // it would measure the play-back as well.
        state.SetIterationTime(Seconds(t1 - t0));
        redrawTotal += Seconds(t1 - t0);
        aloneTotal += Seconds(t3 - t2);
    }
    const double n = double(state.iterations());
    state.counters["redraw_ms"] = redrawTotal / n * 1e3;
    state.counters["primitives_ms"] = aloneTotal / n * 1e3;
    // Above 1 is what the redraw adds: 12 ms against 8 ms gives 1.5. Zero stands for a play-back
    // too short to measure.
    state.counters["ratio"] = aloneTotal > 0 ? redrawTotal / aloneTotal : 0;
}

// ---- the two-variable surface: an angle drag at 100 x 100 steps ---------------------------

std::unique_ptr<txyobject> SurfaceDocument(const char* formula, int steps)
{
    auto d = txyobject::Create();
    d->Formula = tfunctie::CreateFromText(QString::fromLatin1(formula));
    // Compiled here against the document's own axes, before anything evaluates the formula.
    CompileFunction(*d->Formula, *d->Axes, false);
    d->Complete = true;
    // One number for both directions, so 100 means a grid of 100 x 100 steps.
    d->XSteps = d->YSteps = steps;
    return d;
}

// `Doc` starts empty and must be set before Draw, which dereferences it. `Grid` lives as long as
// the scene, so its values can carry over from one redraw to the next.
struct TSurfaceScene {
    std::unique_ptr<txyobject> Doc;
    TSurfaceGrid Grid;
    TSurfaceOptions Options{true, true, true, true};
    QImage Image{ScreenWidth, ScreenHeight, QImage::Format_RGB32};
    // One redraw at `phi` as the window's 3-D view makes it: white picture, kept values,
    // new projection, the surface.
    void Draw(QPaintDevice& device, double phi, double theta)
    {
        // The angles go into the projection alone; the grid gets only the formula, box and steps.
        // Turning the view therefore gives Grid.Update the same input as before.
        const TSurfaceBox box = TSurfaceBox::Of(*Doc);
        Grid.Update(*Doc->Formula, box, Doc->XSteps, Doc->YSteps);
        const TSurfaceProjection view(box, phi, theta, device.width(), device.height());
        QPainter p(&device);
        DrawSurface(p, device.width(), device.height(), Grid, view, Options);
    }
};

void SurfaceDrag(benchmark::State& state)
{
    TSurfaceScene s;
    s.Doc = SurfaceDocument("x^2+y^2", int(state.range(0)));
    // A drag moves the angle one degree a frame; the recorded primitives go with the angle.
    TRecordedPicture at30(s.Image.size()), at31(s.Image.size());
    // Both angles are recorded before the timing starts. The grid is filled by these calls, so the
    // timed redraws begin with its values present.
    s.Draw(at30, 30, 60);
    s.Draw(at31, 31, 60);
    int phi = 30;
    Compare(
        state,
        [&] {
            // Alternates between the two recorded angles, starting with 31. Compare runs the
            // play-back after this, so `phi` already names the angle just drawn and selects the
            // matching recording.
            phi = phi == 30 ? 31 : 30;
            s.Image.fill(Qt::white);
            s.Draw(s.Image, phi, 60);
        },
        [&](QPainter& p) { (phi == 30 ? at30 : at31).Replay(p); }, s.Image.size());
    state.counters["primitives"] = at30.Primitives();
    // Shows whether the grid was kept: it would grow with the number of redraws if each of them
    // computed the values again.
    state.counters["grids"] = s.Grid.Computations;
}

// ---- the system of equations: a rebuild with ten curves -----------------------------------

struct TSystemScene {
    std::unique_ptr<Tlindvform> Window;
    TSystemScene()
    {
        // The window works on this global document, so it is filled before the window is made.
        CurrentDiffEqSystemDocument = tlindvobject::Create();
        tlindvobject& d = *CurrentDiffEqSystemDocument;
        d.FormulaX = tfunctie::CreateFromText(QStringLiteral("sin(y)+t"));
        d.FormulaY = tfunctie::CreateFromText(QStringLiteral("-xcos(t)"));
        d.Complete = true;
        Window = std::make_unique<Tlindvform>();
        // A maximised window would not keep the size set on the next line.
        Window->setWindowState(Qt::WindowNoState);
        Window->resize(ScreenWidth, ScreenHeight);
        Window->show();
        // Lets the show and resize events be handled, so the panes have their real sizes before
        // the form is prepared.
        QApplication::processEvents();
        Window->prepareform();
        // Ten curves whose first start value runs from -1 to 0.8 in steps of 0.2. Each takes at
        // most 7000 steps of 0.001, which is 7 units of t.
        for (int i = 0; i < 10; ++i)
            Window->Solutions.push_back(tlinsolve{-1 + 0.2L * i, 0, 0, 0.001L, 2, 7000, true});
        Window->rebuildscherm();
    }
    ~TSystemScene()
    {
        // The window goes first, while the document it works on still exists.
        Window.reset();
        CurrentDiffEqSystemDocument.reset();
    }
};

// The four panes' final primitives: their backgrounds and the curves' pieces as the
// window's mappings place them, recorded pane by pane.
struct TSystemPrimitives {
    // Held by pointer, because a paint device cannot be copied or moved into a vector.
    std::vector<std::unique_ptr<TRecordedPicture>> Panes;
    explicit TSystemPrimitives(Tlindvform& w)
    {
        tlindvobject& d = *CurrentDiffEqSystemDocument;
        for (TPlotView* v : {w.PaintBox1, w.PaintBox2, w.PaintBox3, w.PaintBox4})
            Panes.push_back(std::make_unique<TRecordedPicture>(v->Base.size()));
        // One painter for each pane, all active at once, because the loop below adds to the four
        // panes in turn at every step.
        QPainter oblique(Panes[0].get()), xt(Panes[1].get()), yt(Panes[2].get()), phase(Panes[3].get());
        TAxesMapping m;
        TAxesPlacement pl;
        // Copies, so that whatever the pane drawing does to the axes stays out of the window.
        auto xtAxes = t_assen::CreateCopy(*w.XTAxes), ytAxes = t_assen::CreateCopy(*w.YTAxes);
        // `m` and `pl` only receive results that are not needed here. The curves below use the
        // window's own mappings, so the window must have been rebuilt before this constructor
        // runs.
        DrawAxesPane(phase, w.PaintBox4->Base.width(), w.PaintBox4->Base.height(), *d.Axes, w.PhaseView,
            QStringLiteral("x-y"), m, pl);
        DrawTimePane(xt, w.PaintBox2->Base.width(), w.PaintBox2->Base.height(), *xtAxes, w.XTView,
            QStringLiteral("t-x"), d.TTo > 0 && d.Axes->XMax > 0, m, pl);
        DrawAxesPane(yt, w.PaintBox3->Base.width(), w.PaintBox3->Base.height(), *ytAxes, w.YTView,
            QStringLiteral("t-y"), m, pl);
        DrawObliquePane(oblique, w.PaintBox1->Base.width(), w.PaintBox1->Base.height(), d, w.ObliqueMap);
        const auto px = [](const TAxesMapping& mp, Extended a, Extended b) {
            return QPoint(RoundToPixel(mp.XScale * a + mp.XOffset), RoundToPixel(mp.YScale * b + mp.YOffset));
        };
        // Batched as the window batches them, so the same lines reach the engine.
        const QPen red(QColor(255, 0, 0), 1), maroon(QColor(128, 0, 0), 1);
        // Declared after the painters, so the batches are destroyed first, while their painters
        // are still active.
        TLineBatch lp(phase), lxt(xt), lyt(yt), lo(oblique);
        const TSystemFunction fg = SystemFormulas(*d.FormulaX, *d.FormulaY);
        for (const tlinsolve& r : w.Solutions) {
            TSystemPoint s{r.t, r.x, r.y};
            // Repeats the walk along each solution: every step joins the old point `o` to the new
            // point `s`. That makes five lines a step over the four panes, so ten curves of 7000
            // steps give at most 350,000 lines.
            for (int i = 0; i < r.steps; ++i) {
                const TSystemPoint o = s;
                // A curve that runs backward takes the same step with a minus sign. A step that
                // fails ends the curve before a line to an invalid point is added.
                if (!SystemStep(fg, r.method, r.forward ? r.step : -r.step, s))
                    break;
                lp.Add(QLine(px(w.PhaseMapping, o.x, o.y), px(w.PhaseMapping, s.x, s.y)), red);
                lxt.Add(QLine(px(w.XTMapping, o.t, o.x), px(w.XTMapping, s.t, s.x)), red);
                lyt.Add(QLine(px(w.YTMapping, o.t, o.y), px(w.YTMapping, s.t, s.y)), red);
                lo.Add(QLine(ObliquePixel(w.ObliqueMap, o.t, o.x, o.y), ObliquePixel(w.ObliqueMap, s.t, s.x, s.y)), red);
                // The same piece with y set to 0: the curve's projection on the t-x plane, in
                // maroon below the red curve itself.
                lo.Add(QLine(ObliquePixel(w.ObliqueMap, o.t, o.x, 0), ObliquePixel(w.ObliqueMap, s.t, s.x, 0)), maroon);
                // Tested after the lines are added, so the piece that crosses the end of the t
                // range is still drawn.
                if (s.t > d.TTo)
                    break;
            }
        }
    }
    int Count() const
    {
        // Adds up engine calls, so a batch of lines handed over in one call counts once.
        int n = 0;
        for (const auto& p : Panes)
            n += p->Primitives();
        return n;
    }
};

void SystemRebuild(benchmark::State& state)
{
    TSystemScene s;
    // The scene's constructor has already rebuilt the window, so the mappings read here are
    // filled. The recording is made once, since neither the size nor the curves change during the
    // timing.
    const TSystemPrimitives primitives(*s.Window);
    std::vector<QImage> panes;
    for (TPlotView* v : {s.Window->PaintBox1, s.Window->PaintBox2, s.Window->PaintBox3, s.Window->PaintBox4})
        panes.push_back(QImage(v->Base.size(), QImage::Format_RGB32));
    // 0: the curves' points kept from the last rebuild (a resize); 1: computed anew.
    const bool computed = state.range(0) != 0;
    Compare(
        state,
        [&] {
            // -1 can match no real number of steps, so it marks the kept points as out of date and
            // the rebuild has to compute them again.
            if (computed)
                for (tlinsolve& r : s.Window->Solutions)
                    r.PointsSteps = -1;
            s.Window->rebuildscherm();
        },
        [&](QPainter&) {
            // Four pictures are drawn here instead of the one that Compare offers, which is why
            // that one is only 1 x 1. Clearing them is part of the timed play-back.
            for (std::size_t i = 0; i < panes.size(); ++i) {
                panes[i].fill(Qt::white);
                QPainter p(&panes[i]);
                primitives.Panes[i]->Replay(p);
            }
        },
        QSize(1, 1));
    state.counters["primitives"] = primitives.Count();
    state.counters["replayed"] = s.Window->ReplayedSteps;
    state.counters["pane_w"] = s.Window->PaintBox1->Base.width();
    state.counters["pane_h"] = s.Window->PaintBox1->Base.height();
}

// A resize of the window: the rebuilds it makes until the window is quiet again.
void SystemResize(benchmark::State& state)
{
    TSystemScene s;
    bool wide = false;
    int rebuilds = 0;
    for (auto _ : state) {
        // Changes between 1240 and 1280 pixels, so each pass is a real change of size. Asking for
        // the same size again would cause no resize at all.
        wide = !wide;
        const int before = s.Window->Rebuilds;
        s.Window->resize(wide ? ScreenWidth - 40 : ScreenWidth, ScreenHeight);
        // The resize is only handled completely once the events have run, so they belong inside
        // the measured loop.
        QApplication::processEvents();
        // The difference gives the rebuilds of one resize; the counter reports those of the last
        // pass.
        rebuilds = s.Window->Rebuilds - before;
    }
    state.counters["rebuilds"] = rebuilds;
}

// ---- "Termijnen": six terms at 1000 years ----------------------------------------------------

struct TTermsScene {
    std::unique_ptr<Tgeldform> Window;
    TTermsScene()
    {
        Window = std::make_unique<Tgeldform>();
        Window->setWindowState(Qt::WindowNoState);
        Window->resize(ScreenWidth, ScreenHeight);
        Window->show();
        QApplication::processEvents();
        Window->PREPAREFORM();
        // The tab must be the current one, and the events handled, before its pane has the size it
        // will be drawn at.
        Window->PageControl1->setCurrentIndex(Tgeldform::tabTerms);
        QApplication::processEvents();
        for (auto& t : Window->TermList)
            t->Shown = true;
        Window->LMDSpinEdit14->setValue(22);
        // This box holds the number of years. The events are handled afterwards, so whatever the
        // new values set off is finished before a recording or timing starts.
        Window->LMDSpinEdit13->setValue(1000);
        QApplication::processEvents();
    }
    void Draw(QPaintDevice& device)
    {
        Tgeldform& w = *Window;
        QPainter p(&device);
        // A new painter takes its font from the device, and a recording does not have the window's
        // font. Setting it gives the text the same size in the recording as in the window.
        p.setFont(w.font());
        TAxesMapping m;
        TAxesPlacement pl;
        DrawTermsGraph(p, device.width(), device.height(), *w.TermsDocument->Axes, w.TermList, w.tnumberedit12->value,
            w.tnumberedit13->value, w.TermYears, m, pl);
    }
};

void TermsRedraw(benchmark::State& state)
{
    TTermsScene s;
    TRecordedPicture recorded(s.Window->PaintBox6->Base.size());
    // One recording is enough, since nothing in the window changes between the redraws. The redraw
    // timed below is the window's own tekenperiod, not this Draw.
    s.Draw(recorded);
    Compare(
        state, [&] { s.Window->tekenperiod(); }, [&](QPainter& p) { recorded.Replay(p); },
        s.Window->PaintBox6->Base.size());
    state.counters["primitives"] = recorded.Primitives();
    state.counters["width"] = s.Window->PaintBox6->Base.width();
}

// ---- the complex grid at its finest sampling -------------------------------------------------

struct TComplexScene {
    // Members are constructed in the order written, so `Unit` exists before the document and is
    // destroyed after it.
    TComplexUnitName Unit;
    std::unique_ptr<tcomplexobject> Doc = tcomplexobject::CreateDefault();
    TComplexPicture Picture;
    // The two planes side by side on the screen.
    const QSize Plane{620, 900};
    TComplexScene()
    {
        Doc->Formula = tfunctie::CreateFromText(QStringLiteral("sin(z)/(z^2+1)"));
        Doc->CompileFormula();
        // A plain pointer to the scene's document. `Picture` is declared after `Doc` and so
        // disappears before it.
        Picture.Document = Doc.get();
        Picture.TakeViews();
        Picture.Multiplier = 11;
        Picture.Redraw(Plane, Plane);
        // Two grids and two figures are added once here, so the timed redraws have all four to
        // handle.
        Picture.AddGrid();
        Picture.AddPolarGrid();
        Picture.AddRectangle(-1, -1, 1.5L, 2, clRed);
        Picture.AddEllipse(-0.5L, -0.5L, 1, 0.8L, clGreen);
    }
};

void ComplexRedraw(benchmark::State& state)
{
    TComplexScene s;
    // No play-back beside it: the library's own clock times the complete redraw of both planes.
    for (auto _ : state)
        s.Picture.Redraw(s.Plane, s.Plane);
    state.counters["evaluations"] = double(ComplexEvaluationCount) / double(state.iterations() + 1);
}

// ---- the increase diagram of 50,000 steps ----------------------------------------------------

struct TIncreaseScene {
    std::unique_ptr<tfunctie> F;
    TIncreaseModel Model;
    TViewBounds View{-25, 25, -30, 30};
    TAxesMapping Mapping;
    std::vector<TIncreaseBar> Bars;
    QImage Image{ScreenWidth, ScreenHeight, QImage::Format_RGB32};
    // The view is 50 units wide, so the default step of 0.001 gives 50,000 bars, about 39 to each
    // pixel column.
    explicit TIncreaseScene(const char* formula, Extended dx = 0.001L)
    {
        F = tfunctie::CreateFromText(QString::fromLatin1(formula));
        auto axes = t_assen::Create();
        axes->HorzName = "x";
        axes->VertName = "y";
        CompileFunction(*F, *axes, false);
        Model.Begin = View.XMin;
        Model.Dx = dx;
        // Fills the mapping by hand, without margins: 1280 / 50 = 25.6 pixels a unit, with x = 0
        // at pixel 640, so x = -25 lands on pixel 0.
        Mapping.XScale = ScreenWidth / (View.XMax - View.XMin);
        Mapping.XOffset = ScreenWidth / 2.0L;
        Mapping.XUnitsPerPixel = 1 / Mapping.XScale;
        Mapping.XAtLeftEdge = View.XMin;
        // Negative because pixel rows count downward: 1024 / 60 is about 17.07 pixels a unit, and
        // y = 30 lands on row 512 - 512 = 0.
        Mapping.YScale = -ScreenHeight / (View.YMax - View.YMin);
        Mapping.YOffset = ScreenHeight / 2.0L;
        Extended largest = 0;
        // The bars are computed once, here. Draw only reads them, so the timed redraw does not
        // contain the evaluation of the formula.
        Bars = Model.Steps(*F, View, Mapping, largest);
    }
    void Draw(QPaintDevice& device, TIncreaseStyle style)
    {
        QPainter p(&device);
        DrawIncreaseDiagram(p, Bars, style, false, Model.Dx, Mapping.XScale, 2);
    }
};

void IncreaseRedraw(benchmark::State& state)
{
    TIncreaseScene s("sin(x)*x");
    TRecordedPicture recorded(s.Image.size());
    s.Draw(recorded, TIncreaseStyle::Bars);
    Compare(
        state,
        [&] {
            s.Image.fill(Qt::white);
            s.Draw(s.Image, TIncreaseStyle::Bars);
        },
        [&](QPainter& p) { recorded.Replay(p); }, s.Image.size());
    state.counters["primitives"] = recorded.Primitives();
    state.counters["steps"] = double(s.Bars.size());
}

// ---- pictures to compare builds ---------------------------------------------------------------

int Dump(const QString& dir)
{
    // Counts the pictures that could not be saved and goes on with the rest. The count becomes the
    // exit code, so 0 means that all were written.
    int failures = 0;
    const auto save = [&](const QImage& image, const QString& name) {
        if (!image.save(dir + "/" + name + ".png"))
            ++failures;
    };
    {
        // The cases vary the formula, the fineness, the angles and the options. ln(x)+y has no
        // value for x at or below 0, so it also shows how a surface with missing points is drawn.
        struct Case {
            const char* formula;
            int steps;
            double phi, theta;
            TSurfaceOptions options;
        } cases[] = {
            {"x^2+y^2", 100, 30, 60, {true, true, true, true}},
            {"x^2+y^2", 100, -30, 120, {true, true, false, true}},
            {"sin(3x)cos(2y)", 60, 75, 20, {true, true, true, true}},
            {"sin(3x)cos(2y)", 60, -80, 85, {false, true, false, true}},
            {"ln(x)+y", 40, 10, 45, {true, false, true, true}},
            {"x*y", 20, 45, 170, {true, true, true, false}},
            {"4-x^2", 100, 0, 90, {true, true, true, true}},
        };
        int n = 0;
        for (const Case& c : cases) {
            // A new scene for each case, so no grid values are left from the case before.
            TSurfaceScene s;
            s.Doc = SurfaceDocument(c.formula, c.steps);
            s.Options = c.options;
            s.Image.fill(Qt::white);
            s.Draw(s.Image, c.phi, c.theta);
            save(s.Image, QString("surface-%1").arg(n++));
        }
    }
    {
        TSystemScene s;
        const auto panes = [&](const QString& name) {
            int i = 0;
            // Saves what the window itself has drawn in its four panes, numbered 0 to 3.
            for (TPlotView* v : {s.Window->PaintBox1, s.Window->PaintBox2, s.Window->PaintBox3, s.Window->PaintBox4})
                save(v->Base, QString("%1-pane%2").arg(name).arg(i++));
        };
        panes("system-ten");
        s.Window->Solutions.clear();
        // Unlike the ten equal curves, these differ in start, step, method and length, and the
        // second runs backward.
        const tlinsolve more[] = {{1, 0, 0, 0.05L, 0, 300, true}, {0, 1.5L, 2, 0.2L, 1, 100, false},
            {2, -1, 0, 0.01L, 2, 900, true}, {-2, 0.5L, 1, 0.1L, 2, 80, true}};
        for (const tlinsolve& r : more)
            s.Window->Solutions.push_back(r);
        // The panes still show the old curves until the window is rebuilt.
        s.Window->rebuildscherm();
        panes("system-mixed");
    }
    {
        TTermsScene s;
        save(s.Window->PaintBox6->Base, "terms-1000");
        const int years[] = {1, 7, 60};
        for (int y : years) {
            s.Window->LMDSpinEdit13->setValue(y);
            // Redraws at once, without waiting for events, so the saved picture belongs to the new
            // number of years.
            s.Window->tekenperiod();
            save(s.Window->PaintBox6->Base, QString("terms-%1").arg(y));
        }
    }
    {
        struct Case {
            const char* formula;
            Extended dx;
        } cases[] = {{"sin(x)*x", 0.001L}, {"x^2/20-10", 0.01L}, {"3", 0.001L}, {"ln(x)", 0.05L}, {"sin(x)*x", 0.7L}};
        int n = 0;
        for (const Case& c : cases) {
            TIncreaseScene s(c.formula, c.dx);
            for (TIncreaseStyle style : {TIncreaseStyle::Bars, TIncreaseStyle::Arrows, TIncreaseStyle::Staircase}) {
                s.Image.fill(Qt::white);
                s.Draw(s.Image, style);
                save(s.Image, QString("increase-%1-style%2").arg(n).arg(int(style)));
            }
            // Raised after the three styles, so the first number in a file name is the formula's
            // case and the second its style.
            ++n;
        }
    }
    {
        TComplexScene s;
        save(s.Picture.ZImage, "complex-z");
        save(s.Picture.WImage, "complex-w");
        s.Picture.PointsOnly = true;
        // Setting PointsOnly does not change the picture already drawn, so a new redraw is needed
        // before saving.
        s.Picture.Redraw(s.Plane, s.Plane);
        save(s.Picture.WImage, "complex-w-points");
    }
    return failures;
}

// The two-variable window maximised with its 3-D view alone; the phi bar moved a degree at
// a time for three seconds, each move handled as a drag's mouse move is (the redraw, then
// the events, the paint among them). Frames are the 3-D view's paints.
int Drag(int steps)
{
    // The window works on this global document, so it must be there before the window is made.
    CurrentTwoVariableDocument = SurfaceDocument("x^2+y^2", steps);
    auto w = std::make_unique<Txyform>();
    w->prepareform();
    w->showMaximized();
    QElapsedTimer settle;
    settle.start();
    // One second for the window system to maximise the window and for the first paints, so that
    // they do not count as frames.
    while (settle.elapsed() < 1000)
        QApplication::processEvents();
    struct TCounter : QObject {
        int Frames = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Adds 1 for a paint event and 0 for others. Returning false passes the event on, so
            // the view still paints itself.
            Frames += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    w->PaintBox1->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    int value = w->LMDTrackBar1->value(), direction = 1, moves = 0;
    while (clock.elapsed() < 3000) {
        // Turns round at the ends of the range: at 90 going up the next value would be 91, so the
        // direction changes and the bar goes to 89. Every move is thus a real change of the angle.
        if (value + direction > 90 || value + direction < -90)
            direction = -direction;
        value += direction;
        w->LMDTrackBar1->setValue(value);
        ++moves;
        // The paint that a move asks for happens here. Qt may join several requests into one
        // paint, which is why frames are counted apart from moves.
        QApplication::processEvents();
    }
    // The real elapsed time, since the last move can end after the three seconds.
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("surface %dx%d on %dx%d: %.1f frames a second (%d moves in %.1f s)\n", steps, steps,
        w->PaintBox1->width(), w->PaintBox1->height(), counter.Frames / seconds, moves, seconds);
    // The window is destroyed before its document, and also before `counter`, which it has as an
    // event filter.
    w.reset();
    CurrentTwoVariableDocument.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bool drag = argc > 2 && std::strcmp(argv[1], "--drag") == 0;
    // Dragging is measured on a real display; the other modes need none. The variable must be set
    // before QApplication chooses its platform.
    if (!drag)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InitProgramGlobals();
    // Both special modes return before the benchmark library reads the arguments, so it never sees
    // their options.
    if (drag)
        return Drag(std::atoi(argv[2]));
    if (argc > 2 && std::strcmp(argv[1], "--dump") == 0)
        return Dump(QString::fromLocal8Bit(argv[2]));
    // UseManualTime makes the library report the redraw time that Compare sets. The two arguments
    // are the steps in each direction, so the grids are 100 x 100 and 20 x 20.
    benchmark::RegisterBenchmark("surface angle drag, filled, lines, axes", SurfaceDrag)
        ->ArgName("steps")
        ->Arg(100)
        ->Arg(20)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Argument 0 rebuilds with the kept points and 1 computes them again, so the difference
    // between the two is the cost of the computation.
    benchmark::RegisterBenchmark("system rebuild, ten curves of 7000 steps", SystemRebuild)
        ->ArgName("computed")
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    // Without manual time, because this benchmark does not use Compare: its whole loop body is the
    // thing measured.
    benchmark::RegisterBenchmark("system window resize", SystemResize)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("terms, six terms at 1000 years", TermsRedraw)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("increase diagram, 50,000 bars", IncreaseRedraw)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("complex grid, polar grid, rectangle, ellipse at k=11", ComplexRedraw)
        ->Unit(benchmark::kMillisecond);
    // Takes the library's own options out of the arguments. It has to come before the run, since
    // options such as the filter decide which of the registered benchmarks are run.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
