// The "Termijnen" graph drawn a pixel column at a time gives the picture of its steps
// drawn segment by segment (a level and an upright segment a step, the last term first,
// a dot at each end), for short and long runs, views that cut the staircases, no
// interest, and terms hidden.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "extra/geldcharts.h"
#include "extra/geldmodel.h"
#include "formula/globals.h"

namespace {

struct TScene {
    Extended capital, percent;
    int years;
    Extended xMin, xMax, yMin, yMax;
    std::vector<int> shown; // periods a year of the shown terms
    QSize size;
};

std::vector<std::unique_ptr<ttermijn>> Terms(const TScene& s)
{
    auto terms = MakeTermList(2);
    for (auto& t : terms)
        t->Shown = false;
    for (std::size_t i = 0; i < s.shown.size(); ++i) {
        terms[i]->PeriodsPerYear = s.shown[i];
        terms[i]->Shown = true;
    }
    return terms;
}

std::unique_ptr<t_assen> Axes(const TScene& s)
{
    auto axes = t_assen::Create();
    axes->XMin = s.xMin;
    axes->XMax = s.xMax;
    axes->YMin = s.yMin;
    axes->YMax = s.yMax;
    return axes;
}

QImage Drawn(const TScene& s)
{
    QImage image(s.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    auto axes = Axes(s);
    TAxesMapping m;
    TAxesPlacement pl;
    DrawTermsGraph(p, s.size.width(), s.size.height(), *axes, Terms(s), s.capital, s.percent, s.years, m, pl);
    return image;
}

// Every step as its two segments.
QImage SegmentBySegment(const TScene& s)
{
    QImage image(s.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    auto axes = Axes(s);
    TAxesMapping m;
    TAxesPlacement pl;
    const int w = s.size.width(), h = s.size.height();
    p.setPen(Qt::black);
    p.drawRect(0, 0, w - 1, h - 1);
    bool logX = false, logY = false;
    axes->ComputeTicks(w, h, axes->XMin, axes->XMax, axes->YMin, axes->YMax, false, false, logX, logY);
    axes->Draw(w, h, p, axes->XMin, axes->XMax, axes->YMin, axes->YMax, false, false, m, pl);
    const auto px = [&](Extended x) { return RoundToPixel(m.XScale * x + m.XOffset); };
    const auto py = [&](Extended y) { return RoundToPixel(m.YScale * y + m.YOffset); };
    const auto terms = Terms(s);
    for (int i = int(terms.size()) - 1; i >= 0; --i) {
        const ttermijn& t = *terms[std::size_t(i)];
        if (!t.Shown)
            continue;
        const QColor c = ColorFromTColor(t.Colour);
        p.setPen(c);
        const auto steps = TermSteps(s.capital, s.percent, t.PeriodsPerYear, s.years, axes->XMin, axes->XMax);
        for (const TTermStep& st : steps) {
            p.drawLine(px(st.T1), py(st.Before), px(st.T2), py(st.Before));
            p.drawLine(px(st.T2), py(st.Before), px(st.T2), py(st.After));
        }
        if (!steps.empty()) {
            p.setBrush(c);
            p.drawEllipse(QPoint(px(steps.back().T2), py(steps.back().After)), 2, 2);
            p.setBrush(Qt::NoBrush);
        }
    }
    return image;
}

TEST(TermsGraph, ColumnsGiveThePictureOfTheSegments)
{
    InitProgramGlobals();
    const TScene cases[] = {
        {1000, 10, 10, -0.9L, 10.5L, 814.2L, 3043.4L, {1, 4, 12, 52, 365, 2}, {520, 380}},
        {1000, 5, 1000, -90, 1050, -1e20L, 1.6e22L, {1, 4, 12, 52, 365, 22}, {1064, 700}},
        {250, 3.5L, 60, 12.3L, 27.9L, 300, 700, {365, 12}, {400, 300}},  // a view inside the run
        {1000, 0, 8, -1, 9, 0, 2000, {1, 52}, {300, 200}},                // no interest: flat
        {1, 80, 30, -1, 31, -1e6L, 4e7L, {3, 1}, {640, 480}},             // steep
        {1000, 10, 10, 4, 6, 1500, 1800, {365}, {300, 500}},              // steps wider than pixels
        {1000, 10, 10, 20, 30, 0, 5000, {365}, {300, 200}},               // nothing in view
    };
    int n = 0;
    for (const TScene& s : cases)
        EXPECT_EQ(Drawn(s), SegmentBySegment(s)) << n++;
}

} // namespace
