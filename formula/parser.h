#pragma once
// The compiler entry: a linear formula text and the names of its variables in, byte
// code and constant table out, or a refusal with one Dutch message. Failures are
// return values; nothing here throws.
#include <QString>
#include <QStringList>

#include <optional>

#include "formula/bytecode.h"
#include "formula/codegen.h"
#include "formula/extended.h"

// Longest formula text the compiler reads; longer ones are refused without a message.
inline constexpr int MaxFormulaLength = 250;
// Longest text EvaluateConstantExpression reads.
inline constexpr int MaxConstantExpressionLength = 255;
// Longest message.
inline constexpr int MaxMessageLength = 255;

struct TCompileOutput {
    // The outcome. A refusal may come with an empty Message: only Ok tells success.
    bool Ok = false;
    QString Message;
    // Code (with its NUL; empty when refused), Constants (300 elements; elements the
    // table already had keep their values), ConstantCount (0 when refused),
    // FirstReferenceSlot and the entries of the reference slots.
    TCompiledCode Code;
    // The sorted parameter names (lower case); nullopt when no list was made.
    std::optional<QStringList> Parameters;
    // One record per call of a defined function.
    TRefList References;
};

struct TCompileNames {
    QString Horizontal; // code 100: the argument X
    QString Vertical;   // code 101: allowed only as one whole side of "="
    QString Third;      // code 102: ThirdVariableValue
    QString Fourth;     // code 103: FourthVariableValue
};

struct TCompileRules {
    bool AllowEquation = true;
    bool RequireEquation = false;
    bool AllowParameters = true;
    Extended DomainFrom = -NoValue; // open bounds: -NoValue and NoValue
    Extended DomainTo = NoValue;
};

// Compiles `text`. `out` is in and out: its Constants keep what they held; everything
// else is replaced. Answers out.Ok.
bool CompileFormula(const QString& text, const TCompileNames& names, const TCompileRules& rules,
                    TCompileOutput& out);
TCompileOutput CompileFormula(const QString& text, const TCompileNames& names = {},
                              const TCompileRules& rules = {});

// The value of a typed constant expression such as 2/3 or 2 followed by the pi sign.
// The caller sets ok to true beforehand; any failure clears it and gives NoValue.
Extended EvaluateConstantExpression(const QString& text, bool& ok);

// Messages of the compiler.
namespace CompileMessage {
inline const QString VerticalVariable =
    QString::fromUtf8("de verticale variabele moet \xC3\xB3" "f links \xC3\xB3" "f rechts van =-teken");
inline const QString NoParameters = QStringLiteral("parameters niet toegestaan");
inline const QString BadFormula = QStringLiteral("foute formule");
inline const QString NoUserFunction =
    QStringLiteral("[ wordt niet gevolgd door een geldige gebruikersfunctie");
inline const QString LogExpected = QStringLiteral("logaritme verwacht");
inline const QString BadBar = QStringLiteral("fout absoluut teken");
inline const QString Unexpected = QStringLiteral("dit symbool wordt niet verwacht: ");
inline const QString Expected = QStringLiteral(" verwacht ipv ");
// A formula whose code would need more than 31 slots, or a jump or inline function
// longer than one byte can span, or nesting deeper than the passes allow.
inline const QString TooComplex = QStringLiteral("formule te ingewikkeld");
} // namespace CompileMessage
