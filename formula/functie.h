#pragma once
// A defined function: the formula a user typed (or a table of points), its compiled
// code, its parameters, its drawing domain, its name and how it is drawn; and the
// record in which every document stores it.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <QString>

#include "formula/bytecode.h"
#include "formula/codegen.h"
#include "formula/extended.h"
#include "formula/interpreter.h"
#include "formula/painting.h"

class TStreamReader;
class TStreamWriter;
class teditnode;
class Tformule;

// One parameter of a formula: its family values and its slider.
class tparam {
public:
    Extended FamilyValue = 1; // "Waarde": the first family member
    Extended SliderBegin = 1; // "Begin": the slider's value
    Extended FamilyStep = 1;  // "Stap"
    Extended SliderFrom = -5; // "Van"
    Extended SliderTo = 5;    // "Tot"

    // Record: FamilyValue, FamilyStep, SliderFrom, SliderTo, SliderBegin (the last
    // from version 6; older files take FamilyValue for it).
    static tparam CreateFromStream(TStreamReader& stream, int version);
    void SaveToStream(TStreamWriter& stream) const;
    static constexpr int RecordSize = 50;

    // The value for a graph: the slider's in slider mode, else family member `member`'s.
    Extended ValueFor(bool sliderMode, int member) const
    {
        return sliderMode ? SliderBegin : FamilyValue + member * FamilyStep;
    }
    void TakeSlider(const tparam& source)
    {
        SliderFrom = source.SliderFrom;
        SliderTo = source.SliderTo;
        SliderBegin = source.SliderBegin;
    }
    bool operator==(const tparam&) const = default;
};

// Parameter names, each with its own tparam. The parameters keep their addresses
// while the list lives (windows and curves hold pointers to them). Names match
// without regard to case, as the compiler's names do.
class TParamList {
public:
    TParamList() = default;
    TParamList(const TParamList& other); // copies every tparam
    TParamList& operator=(const TParamList& other);
    TParamList(TParamList&&) = default;
    TParamList& operator=(TParamList&&) = default;

    int Count() const { return static_cast<int>(entries_.size()); }
    bool IsEmpty() const { return entries_.empty(); }
    const QString& Name(int i) const { return entries_[static_cast<std::size_t>(i)].name; }
    tparam& Param(int i) { return *entries_[static_cast<std::size_t>(i)].param; }
    const tparam& Param(int i) const { return *entries_[static_cast<std::size_t>(i)].param; }
    int IndexOf(const QString& name) const; // -1 when absent
    tparam* Find(const QString& name);
    const tparam* Find(const QString& name) const;
    tparam& Add(const QString& name, const tparam& value = tparam());
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        QString name;
        std::unique_ptr<tparam> param;
    };
    std::vector<Entry> entries_;
};

class tfunctie {
public:
    static constexpr TColor AutomaticColour = 2147483647;
    static constexpr int MaxNameLength = 20;
    static constexpr int MaxGraphCount = 300; // graphs of one family

    // A root list "hoofdlijst" holding one text node with `text`, the cursor after it.
    static std::unique_ptr<tfunctie> CreateFromText(const QString& text, Tformule* owner = nullptr);
    // A bare empty text node as tree; for new table functions.
    static std::unique_ptr<tfunctie> CreateEmpty();
    // A deep copy of everything but Correct and Referenced; the cursor stands at the
    // end of the root, before the first character of its last child.
    static std::unique_ptr<tfunctie> CreateCopy(const tfunctie& source);
    // Reads one record; throws StreamError on a short or damaged record.
    static std::unique_ptr<tfunctie> CreateFromStream(TStreamReader& stream, int version);
    // Writes the record of the current version.
    void SaveToStream(TStreamWriter& stream) const;

    virtual ~tfunctie();
    tfunctie(const tfunctie&) = delete;
    tfunctie& operator=(const tfunctie&) = delete;

    // The one-line formula text the compiler reads; none for a table whose root is
    // the table node itself.
    std::optional<QString> GetFormulaText() const;
    // True when the formula text holds nothing but blanks (no text counts as empty);
    // the answer is kept in Empty.
    bool CheckEmpty();
    int GetCurveCount() const;
    bool HasSliderParameters() const;
    int ParameterCount() const { return Parameters ? Parameters->Count() : 0; }
    // The slider of the parameter called `name` takes `source`'s slider (slider mode only).
    void AdoptParameter(const tparam& source, const QString& name);
    // Every parameter named in `list` takes the list's slider (slider parameters only).
    void AdoptParameters(const TParamList& list);
    // Every entry of `list` named like one of the slider parameters takes all its values.
    void CopyParametersTo(TParamList& list) const;
    // Writes each parameter's value for graph `member` into its constant slot
    // (parameter i sits in slot i + 1), as the code expects before evaluation.
    void SetParameterConstants(int member = 0);

    void SetName(const QString& name) { Name = name.left(MaxNameLength); }

    TColor OwnColour = AutomaticColour;
    TColor DrawColour = 0;
    std::unique_ptr<teditnode> Tree;
    // Code, Constants and ConstantCount of the compiled formula. For a table function
    // the constants hold the points x1, y1, x2, y2, ... and a last x of NoValue.
    TCompiledCode Compiled;
    std::unique_ptr<TParamList> Parameters; // null when the formula has none
    std::int32_t GraphCount = 1;
    bool Correct = false;
    Extended DomainFrom = -NoValue;
    Extended DomainTo = NoValue;
    QString DomainFromText, DomainToText;
    std::uint8_t PointDensity = 1; // 0 few, 1 normal, 2 many points
    bool Empty = false;
    Extended Value = 0;
    bool Visible = true;
    std::uint8_t PlotStyle = 0; // 0 line, 1 points, 2 random, 3 binary
    bool OneColour = true;
    bool SliderMode = true;
    bool Referenced = false;
    bool PointsOnly = false;
    bool PointsShown = true;
    bool WholeNumbers = false;
    std::int32_t LineWidth = -1; // -1: the document's
    QString Name;
    TRefList References; // calls of other defined functions; not stored

protected:
    tfunctie();
};

bool IsTableFunction(const tfunctie& f);
bool IsComplexFunction(const tfunctie& f);

// EvaluateFunction at an x that double does not hold.
Extended EvaluateFunctionBeyondDouble(const tfunctie& f, bool& defined, Extended x);
// Runs f's code at x; undefined values are NoValue with `defined` false. The caller
// writes the parameter values into the constants first (SetParameterConstants).
inline Extended EvaluateFunction(const tfunctie& f, bool& defined, Extended x)
{
    // Most arguments are doubles (what a pupil types, a plot's samples): they go to the
    // run as that double, with no Extended stored and read back on the way.
    const double d = static_cast<double>(x);
    if (d == x) [[likely]]
        return EvaluateCodeAt(f.Compiled, f.DomainFrom, f.DomainTo, f.WholeNumbers, f.PointsOnly, defined, d);
    return EvaluateFunctionBeyondDouble(f, defined, x);
}
// Exactly static_cast<double>(EvaluateFunction(f, defined, x)), without Extended values
// on the way where the double run settles it.
inline double EvaluateFunctionDouble(const tfunctie& f, bool& defined, double x)
{
    return EvaluateCodeDouble(f.Compiled, f.DomainFrom, f.DomainTo, f.WholeNumbers, f.PointsOnly, defined, x);
}
// EvaluateFunctionDouble at each of x[0..n), into y and defined: many values at once
// (a graph's samples, a grid) at a fraction of the cost of one call each.
void EvaluateFunctionBatch(const tfunctie& f, const double* x, double* y, bool* defined, int n);
// EvaluateFunction at each of x[0..n), into y and defined, a block at a time.
void EvaluateFunctionBatch(const tfunctie& f, const Extended* x, Extended* y, bool* defined, int n);

// A number as text in the general float form with the current decimal separator,
// with as many digits as it needs to read back as the same Extended.
QString ExactFloatText(Extended x);
