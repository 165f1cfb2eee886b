#pragma once
// Building blocks of the graph-window tests: a profile for the scope of a test, a
// window prepared as the dispatcher prepares it, file dialogs answered from a queue,
// and documents with formulas, families, tables and curves.
#include <memory>
#include <deque>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "formula/editnode.h"
#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/numbertext.h"
#include "formula/profile.h"
#include "plotting/filechooser.h"
#include "graphwindow/graphglobals.h"
#include "graphwindow/itemdialogs.h"
#include "graphwindow/paintbox.h"
#include "graphwindow/tekengrafiek.h"
#include "graphwindow/texttable.h"
#include "plotting/functielijst.h"
#include "shell/analysistopic.h"
#include "tests/support/profilescope.h"

// Makes a profile current for its scope, every feature switched on.
class TTestProfile : public TProfileScope {
public:
    TTestProfile()
    {
        profile.xaxis = QStringLiteral("x");
        profile.yaxis = QStringLiteral("y");
        profile.from = QStringLiteral("-5");
        profile.to = QStringLiteral("5");
        for (bool* on : {&profile.printen, &profile.krommen, &profile.bewaren_bestanden, &profile.traceaan,
                 &profile.horztabel, &profile.verttabel, &profile.importeren, &profile.tabellen_omzetten,
                 &profile.tabellen_fitten, &profile.som, &profile.verschil, &profile.schuifbalk, &profile.tekenmode,
                 &profile.aantalpunten, &profile.veeldecimalen, &profile.menu_toename, &profile.toenamendiagram})
            *on = true;
        profile.lantaarnpaal = false;
        profile.left_to_right = true;
        profile.yis = 0;
        profile.parameter = 1;
        profile.Lijn = 1;
        profile.diktegrafiek = 1;
        profile.bestand.clear();
        savedButtons_ = ToolbarButtonSet;
        ToolbarButtonSet = DefaultToolbarButtons();
    }
    ~TTestProfile() { ToolbarButtonSet = savedButtons_; }

private:
    TButtonSet savedButtons_;
};

// Answers the open and save dialogs from a queue (an empty queue cancels) and keeps
// the requests.
class TFileDialogScript {
public:
    TFileDialogScript()
    {
        previous_ = SetFileDialogAnswerer([this](const TFileDialogRequest& request) {
            requests.push_back(request);
            if (answers.empty())
                return TFileDialogReply{};
            TFileDialogReply reply = answers.front();
            answers.pop_front();
            return reply;
        });
    }
    ~TFileDialogScript() { SetFileDialogAnswerer(previous_); }
    void choose(const QString& fileName, int filterIndex = 1) { answers.push_back({true, fileName, filterIndex}); }

    std::deque<TFileDialogReply> answers;
    std::vector<TFileDialogRequest> requests;

private:
    TFileDialogAnswerer previous_;
};

// No item dialog opens unless the test puts its own in; the real ones come back
// when the test ends.
class TItemDialogsScope {
public:
    TItemDialogsScope() : saved_(GraphItemDialogs()) { GraphItemDialogs() = TGraphItemDialogs(); }
    ~TItemDialogsScope() { GraphItemDialogs() = saved_; }

private:
    TGraphItemDialogs saved_;
};

inline std::unique_ptr<tfunctie> Formula(const QString& text, const QString& name)
{
    auto f = tfunctie::CreateFromText(text);
    f->SetName(name);
    return f;
}

// A family: parameter `p` with the given first value and step, `members` graphs.
inline std::unique_ptr<tfunctie> Family(const QString& text, const QString& name, const QString& p, Extended first,
    Extended step, int members)
{
    auto f = Formula(text, name);
    f->SliderMode = false;
    f->OneColour = false;
    f->GraphCount = members;
    f->Parameters = std::make_unique<TParamList>();
    tparam v;
    v.FamilyValue = first;
    v.FamilyStep = step;
    f->Parameters->Add(p, v);
    return f;
}

inline std::unique_ptr<tfunctie> Table(const QString& name, std::initializer_list<std::pair<Extended, Extended>> points)
{
    TImportRows rows;
    for (const auto& [x, y] : points)
        rows.push_back({x, y, GeneralText(x), GeneralText(y)});
    auto f = MakeTableFunction(rows);
    f->SetName(name);
    return f;
}

inline std::unique_ptr<tkromme> Curve(const QString& x, const QString& y, Extended tMin, Extended tMax)
{
    auto c = tkromme::Create();
    c->XFormula = tfunctie::CreateFromText(x);
    c->YFormula = tfunctie::CreateFromText(y);
    c->TMin = tMin;
    c->TMax = tMax;
    c->TMinText = GeneralText(tMin);
    c->TMaxText = GeneralText(tMax);
    c->OwnColour = tfunctie::AutomaticColour;
    return c;
}

// A document with fixed bounds x -5..5, y -5..5.
inline std::unique_ptr<tfunctielijst> SquareDocument()
{
    auto doc = NewGraphDocumentFromProfile(true);
    t_assen& a = *doc->Axes;
    a.XMin = -5;
    a.XMax = 5;
    a.YMin = -5;
    a.YMax = 5;
    a.XMinText = QStringLiteral("-5");
    a.XMaxText = QStringLiteral("5");
    a.YMinText = QStringLiteral("-5");
    a.YMaxText = QStringLiteral("5");
    a.GridStyle = gsNone;
    return doc;
}

// A window prepared as the dispatcher prepares it, shown offscreen at a fixed size.
class TTestWindow {
public:
    explicit TTestWindow(std::unique_ptr<tfunctielijst> document, QSize size = QSize(900, 700))
    {
        ForgetGraphDocumentReferences();
        CurrentGraphDocument = std::move(document);
        if (CurrentGraphDocument)
            CurrentGraphDocument->RegisterFunctionNames();
        window = new Ttekengrafiekform();
        window->setWindowState(Qt::WindowNoState);
        window->resize(size);
        window->dosettings();
        window->show();
        QApplication::processEvents();
        window->prepareform();
        QApplication::processEvents();
    }
    ~TTestWindow()
    {
        delete window;
        ForgetGraphDocumentReferences();
        CurrentGraphDocument.reset();
        AnalysisWorkingDocument().List.reset();
    }
    Ttekengrafiekform* operator->() const { return window; }

    // The pixel of world point (x, y) in the last drawing.
    QPoint PixelOf(Extended x, Extended y) const
    {
        const TAxesMapping& m = window->Mapping;
        return QPoint(RoundToPixel(m.XScale * x + m.XOffset), RoundToPixel(m.YScale * y + m.YOffset));
    }

    TItemDialogsScope dialogs;
    Ttekengrafiekform* window = nullptr;
};

inline QColor PixelColour(const QImage& image, QPoint p)
{
    return image.pixelColor(p);
}

// True when some pixel within `radius` of p has the colour.
inline bool ColourNear(const QImage& image, QPoint p, const QColor& colour, int radius = 2)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (image.rect().contains(q) && image.pixelColor(q).rgb() == colour.rgb())
                return true;
        }
    return false;
}
