#pragma once
// Building blocks of the definition-dialog tests: a current profile as start-up
// makes it, a document on x and y, and helpers to type into the dialogs.
#include <memory>

#include <QString>

#include "formula/formule.h"
#include "formula/functie.h"
#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/profile.h"
#include "plotting/axes.h"
#include "plotting/axisdialogs.h"
#include "plotting/defformula.h"
#include "plotting/functielijst.h"
#include "tests/support/profilescope.h"

class TDialogProfile : public TProfileScope {
public:
    TDialogProfile()
    {
        profile.left_to_right = true;
        profile.yis = 0;
        profile.yverplicht = false;
        profile.parameter = 1;
    }
};

inline std::unique_ptr<tfunctielijst> XYDocument()
{
    auto doc = tfunctielijst::Create();
    doc->Axes->HorzName = QStringLiteral("x");
    doc->Axes->VertName = QStringLiteral("y");
    doc->Axes->XMinText = QStringLiteral("-5");
    doc->Axes->XMin = -5;
    doc->Axes->XMaxText = QStringLiteral("5");
    doc->Axes->XMax = 5;
    return doc;
}

inline std::unique_ptr<t_assen> XYAxes()
{
    auto doc = XYDocument();
    return t_assen::CreateCopy(*doc->Axes);
}

// A formula item typed as text.
inline tfunctie* AddFormula(tfunctielijst& doc, const QString& text, const QString& name)
{
    auto f = tfunctie::CreateFromText(text);
    f->SetName(name);
    return doc.Add(std::move(f));
}

// The editor's formula retyped as `text` (the function itself, its name and its
// parameters stay, as while the pupil types).
inline void TypeFormula(Tformule& editor, const QString& text)
{
    editor.SetTree(MakeTextTree(text));
}

// A formula dialog met in a dialog script: `text` typed as its formula, then OK.
inline void EnterFormula(TDefinitionDialog& d, const QString& text)
{
    dynamic_cast<Tdefform3&>(d).Formule1->SetFunction(tfunctie::CreateFromText(text));
    d.ClickOk();
}

// Defined-function entries of the name table that call `f`.
inline int EntriesOf(const tfunctie* f)
{
    int n = 0;
    TNameTable& names = FunctionNameTable();
    for (int i = 0; i < names.Count(); ++i)
        if (names.Entry(i)->Callback && names.Entry(i)->CallbackData == f)
            ++n;
    return n;
}

inline int EntriesNamed(const QString& name)
{
    int n = 0;
    const QByteArray key = '[' + FormulaBytes(name) + ']';
    TNameTable& names = FunctionNameTable();
    for (int i = 0; i < names.Count(); ++i)
        if (names.Entry(i)->Callback && names.Entry(i)->Name.compare(key, Qt::CaseInsensitive) == 0)
            ++n;
    return n;
}
