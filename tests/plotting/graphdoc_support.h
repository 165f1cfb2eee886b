#pragma once
// Building blocks of the graph-document tests: a current profile for the scope of a
// test, formulas with parameters, and reading the fixtures.
#include <QFile>
#include <QString>

#include "formula/editnode.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "plotting/functielijst.h"
#include "tests/support/profilescope.h"

// Makes a profile current for its scope.
class TScopedProfile : public TProfileScope {
public:
    TScopedProfile()
    {
        profile.xaxis = QStringLiteral("t");
        profile.yaxis = QStringLiteral("h");
        profile.eenheidx = QStringLiteral("sec");
        profile.eenheidy = QString(40, QLatin1Char('m')); // longer than a unit may be
        profile.from = QStringLiteral("-1");
        profile.to = QStringLiteral("9");
        profile.diktegrafiek = 3;
        profile.Lijn = 1;
    }
};

// A formula typed as text, with the given parameters (name, family value, step,
// slider begin) in sorted order.
struct TParamSpec {
    QString name;
    Extended value = 1, step = 1, begin = 1;
};

inline std::unique_ptr<tfunctie> Formula(const QString& text, const QString& name = QString(),
    std::initializer_list<TParamSpec> params = {}, bool slider = true, int graphs = 1)
{
    auto f = tfunctie::CreateFromText(text);
    f->SetName(name);
    f->SliderMode = slider;
    f->GraphCount = graphs;
    if (params.size() > 0) {
        f->Parameters = std::make_unique<TParamList>();
        for (const TParamSpec& p : params) {
            tparam v;
            v.FamilyValue = p.value;
            v.FamilyStep = p.step;
            v.SliderBegin = p.begin;
            f->Parameters->Add(p.name, v);
        }
    }
    return f;
}

// A table function through the given points.
inline std::unique_ptr<tfunctie> Table(const QString& name, std::initializer_list<std::pair<Extended, Extended>> points)
{
    auto f = tfunctie::CreateEmpty();
    f->SetName(name);
    f->Tree = std::make_unique<teditnode>(enList, QStringLiteral("tabellijst"));
    teditnode* table = teditnode::CreateNode(enTable, QStringLiteral("tabeltype"), f->Tree.get(), true);
    tgetalarray constants{0};
    for (const auto& [x, y] : points) {
        teditnode* p = teditnode::CreateNode(enTablePoint, QString(), table, true);
        p->XValue = x;
        p->YValue = y;
        // An empty cell (NoValue) has no text.
        p->XText = x == NoValue ? QString() : QString::number(static_cast<double>(x));
        p->YText = y == NoValue ? QString() : QString::number(static_cast<double>(y));
        constants.push_back(x);
        constants.push_back(y);
    }
    constants.push_back(NoValue);
    f->Compiled.Constants = constants;
    f->Compiled.ConstantCount = static_cast<int>(constants.size()) - 1;
    f->Compiled.Code = TCompiledCode::TableFunctionCode();
    return f;
}

inline std::unique_ptr<tkromme> Curve(const QString& x, const QString& y, Extended tMin, Extended tMax)
{
    auto c = tkromme::Create();
    c->XFormula = tfunctie::CreateFromText(x);
    c->YFormula = tfunctie::CreateFromText(y);
    c->TMin = tMin;
    c->TMax = tMax;
    c->TMinText = QString::number(static_cast<double>(tMin));
    c->TMaxText = QString::number(static_cast<double>(tMax));
    return c;
}

inline QByteArray Fixture(const QString& name)
{
    QFile file(QStringLiteral(PLOTMIRA_TEST_DATA "/grf/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline Extended ValueAt(const tfunctie& f, Extended x, bool* definedOut = nullptr)
{
    bool defined = false;
    const Extended v = EvaluateFunction(f, defined, x);
    if (definedOut)
        *definedOut = defined;
    return defined ? v : NoValue;
}
