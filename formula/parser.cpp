/*
 * Turns a formula text into byte code, or into one number, in fixed stages: cut and measure the
 * text, parse it into a graph, then generate code or fold constants. The parser looks one token
 * ahead and descends by precedence from sums to factors; conditions have their own ladder, reached
 * only through if(...). After an error the rules go on returning nodes, so Failed() has to be
 * asked before the graph is used. CompileFormula keeps its variable names in the common name table
 * only while it runs, and its output starts as a refusal that later stages may lift.
 */
#include "formula/parser.h"

#include <cmath>

#include "formula/dag.h"
#include "formula/funtab.h"
#include "formula/scanner.h"
#include "formula/textcodec.h"

namespace {

// Deeper nesting than this is refused (a text of the allowed length never needs it).
constexpr int MaxParseDepth = 300;

// Recursive descent over the formula grammar, building the graph. Only the first
// error's message survives; an error moves the scanner to the end, so parsing winds
// up at once.
class TParser {
public:
    TParser(TScanner& scanner, TDag& dag) : m_s(scanner), m_dag(dag) {}

    TNode* Formula();
    bool Failed() const { return m_error; }
    const QString& Message() const { return m_message; }

private:
    void Next() { m_tok = m_s.NextToken(); }
    void Error(const QString& message);
    void Expect(char c);
    QString KindText() const;
    // Takes the place of an operand that could not be read, so callers can go on building
    // operations without testing for null. The graph that holds it is dropped once Failed()
    // answers true.
    TNode* Dummy() { return m_dag.MakeLeaf(NodeKind::Number, QByteArray(), 0); }

    TNode* Sum();
    TNode* Term();
    TNode* Power();
    TNode* Factor();
    TNode* Arguments(int count);
    TNode* BareArgument();
    TNode* ArgumentList(int further);
    TNode* Condition();
    TNode* Relation();
    TNode* Negation();

    TScanner& m_s;
    TDag& m_dag;
    // The one token of lookahead. A rule begins with its first token already here and ends with
    // the first token it did not use here. Next overwrites it, so a name or code needed later is
    // copied before the call.
    TToken m_tok;
    bool m_error = false;
    QString m_message;
    int m_depth = 0;
};

// Counts the nesting of the recursive rules; refuses beyond the limit.
class TDepth {
public:
    // Counts first and tests afterwards, so 300 levels pass and the 301st is refused. The
    // destructor gives the level back on every return path, including the early ones after an
    // error.
    explicit TDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~TDepth() { --m_depth; }
    bool TooDeep() const { return m_depth > MaxParseDepth; }

private:
    int& m_depth;
};

void TParser::Error(const QString& message)
{
    // Jumping to the end makes the rules still open fail too, for instance on a missing bracket.
    // Those later messages must not replace the one that names the real cause.
    if (!m_error) {
        m_error = true;
        m_message = message.left(MaxMessageLength);
    }
    // The rest is not read: every token from here on is the end, also the current one,
    // so that no rule waits on a token it cannot consume.
    m_s.MoveToEnd();
    m_tok = m_s.NextToken();
}

// The found token's kind as one character: the character of a punctuation token,
// nothing at the end, the kind's code for the named kinds.
QString TParser::KindText() const
{
    switch (m_tok.Kind) {
    case TokenKind::End:
        return QString();
    case TokenKind::Control:
        return FromWin1252(m_tok.Text.left(1));
    default:
        return QString(QChar(char16_t(m_tok.Kind)));
    }
}

// Tests the current token, then reads one more even after an error, when the scanner can only give
// the end again. The message is put together before Error moves the scanner, so it still names the
// token that was found: (2+3 gives ") verwacht ipv " with nothing behind it.
void TParser::Expect(char c)
{
    if (m_tok.Kind != static_cast<std::uint8_t>(c)) {
        if (m_tok.Kind == TokenKind::Comma)
            Error(CompileMessage::BadFormula);
        else
            Error(QString(QLatin1Char(c)) + CompileMessage::Expected + KindText());
    }
    Next();
}

// Loads the first token, on which every rule below relies. One "=" is accepted, between two sums;
// a second one is left over as a token that is not the end and is refused. The root is never null,
// even after an error.
TNode* TParser::Formula()
{
    Next();
    TNode* root = Sum();
    if (m_tok.Kind == TokenKind::Equals) {
        Next();
        TNode* right = Sum();
        root = m_dag.MakeOperation("=", 162, root, right);
    }
    if (m_tok.Kind != TokenKind::End) {
        if (m_tok.Kind == TokenKind::Comma)
            Error(CompileMessage::BadFormula);
        else
            Error(QStringLiteral(" ") + CompileMessage::Expected + KindText());
    }
    return root;
}

// The loop folds to the left, so 5-2-1 becomes (5-2)-1 = 2. Recursion on the right operand would
// give 5-(2-1) = 4.
TNode* TParser::Sum()
{
    TNode* left = Term();
    while (m_tok.Kind == '+' || m_tok.Kind == '-') {
        const std::uint8_t code = m_tok.Kind == '+' ? 129 : 128;
        const QByteArray name = m_tok.Text;
        Next();
        TNode* right = Term();
        left = m_dag.MakeOperation(name, code, left, right);
    }
    return left;
}

// Tells whether a token may follow an operand as an unwritten product. The signs are left out on
// purpose: with '-' in the list, x-1 would be read as x times -1.
bool StartsFactor(std::uint8_t kind)
{
    return kind == TokenKind::Identifier || kind == TokenKind::TableName || kind == TokenKind::Number
        || kind == '(' || kind == '{' || kind == '|';
}

// Written and unwritten products and divisions share one level and fold to the left, so 6/2x is
// (6/2)*x and not 6/(2x).
TNode* TParser::Term()
{
    TNode* left = Power();
    for (;;) {
        if (m_tok.Kind == TokenKind::Times) {
            const QByteArray name = m_tok.Text;
            Next();
            left = m_dag.MakeOperation(name, 130, left, Power());
        } else if (m_tok.Kind == '/') {
            Next();
            left = m_dag.MakeOperation("/", 131, left, Power());
        } else if (StartsFactor(m_tok.Kind)) {
            // No Next here: the current token is already the first one of the right operand.
            left = m_dag.MakeOperation("*+", 130, left, Power());
        } else {
            return left;
        }
    }
}

// Takes one exponent and does not loop, so in 2^3^2 the second "^" is left over and the formula is
// refused. The exponent is a Factor, which may carry its own sign: 2^-3 is accepted.
TNode* TParser::Power()
{
    TNode* base = Factor();
    if (m_tok.Kind == '^') {
        Next();
        TNode* exponent = Factor();
        base = m_dag.MakeOperation("^", 94, base, exponent);
    }
    return base;
}

TNode* TParser::Factor()
{
    // Brackets, signs and function arguments all come back through Factor, so counting here also
    // bounds Sum, Term and Power, which keep no count of their own.
    TDepth depth(m_depth);
    if (depth.TooDeep()) {
        Error(CompileMessage::TooComplex);
        return Dummy();
    }
    switch (m_tok.Kind) {
    case TokenKind::Number: {
        TNode* n = m_dag.MakeLeaf(NodeKind::Number, m_tok.Text, m_tok.Value);
        Next();
        return n;
    }
    case TokenKind::Identifier: {
        TNode* n = m_dag.MakeLeaf(NodeKind::Name, m_tok.Text, 0);
        Next();
        return n;
    }
    case '(': {
        Next();
        TNode* n = Sum();
        Expect(')');
        return n;
    }
    case TokenKind::TableName: {
        const TToken name = m_tok;
        Next();
        if (name.OpCode == 169) { // if(condition; then; else)
            // Set before Expect, because Expect already reads the first token behind the bracket.
            m_s.CommaIsDecimal = false;
            Expect('(');
            TNode* condition = Condition();
            Expect(';');
            // The two values arrive as one "komma" pair, which becomes the right operand; the
            // condition is the left one.
            TNode* values = ArgumentList(1);
            Expect(')');
            m_s.CommaIsDecimal = true;
            TNode* n = m_dag.MakeOperation(name.Text, 169, condition, values);
            n->Entry = name.Entry;
            return n;
        }
        if (name.OpCode == DefinedFunctionCode) {
            TNode* argument = nullptr;
            if (m_tok.Kind == '(') {
                Next();
                argument = Sum();
                Expect(')');
            } else {
                // A defined function written without brackets is applied to the horizontal
                // variable, so its node has an argument in either case.
                argument = m_dag.MakeOperation(FormulaBytes(FunctionNameTable().GetDomein()),
                                               HorizontalCode, nullptr, nullptr);
            }
            TNode* n = m_dag.MakeOperation(name.Text, DefinedFunctionCode, argument, nullptr);
            n->Entry = name.Entry;
            return n;
        }
        // The exponent stands before the argument but belongs around the whole call, so it is kept
        // until the call node exists. A name that takes no arguments follows the same path and
        // gives the same power.
        TNode* exponent = nullptr;
        if (m_tok.Kind == '^') { // sin^2 x is (sin x)^2
            Next();
            exponent = Factor();
        }
        TNode* n = m_dag.MakeOperation(name.Text, name.OpCode, Arguments(name.ArgCount), nullptr);
        n->Entry = name.Entry;
        if (exponent)
            n = m_dag.MakeOperation("^", 94, n, exponent);
        return n;
    }
    case '+':
    case '-': {
        const std::uint8_t code = m_tok.Kind == '+' ? 161 : 158;
        const QByteArray name = m_tok.Text;
        Next();
        // The sign takes a whole Power, so -x^2 is -(x^2), while in -2x it covers only the 2 and
        // the product follows in Term.
        return m_dag.MakeOperation(name, code, Power(), nullptr);
    }
    case '|':
        // A bar looks the same at both ends, so the scanner has to pair it first. From then on the
        // rule is that of '{', and the closing side is expected as '}'.
        if (!m_s.MatchBars(m_tok)) {
            Error(CompileMessage::BadBar);
            return Dummy();
        }
        [[fallthrough]];
    case '{': {
        Next();
        TNode* n = Sum();
        Expect('}');
        return m_dag.MakeOperation("|", 137, n, nullptr);
    }
    case '^': { // a logarithm with its base written before it
        Next();
        TNode* base = Factor();
        if (m_tok.Kind != TokenKind::TableName || m_tok.OpCode != 150) {
            Error(CompileMessage::LogExpected);
            return Dummy();
        }
        const TToken log = m_tok;
        Next();
        // Argument left, base right: ^2log 8 gives the operands 8 and 2.
        TNode* n = m_dag.MakeOperation(log.Text, 150, Arguments(1), base);
        n->Entry = log.Entry;
        return n;
    }
    case '[':
        Error(CompileMessage::NoUserFunction);
        return Dummy();
    case TokenKind::Comma:
        Error(CompileMessage::BadFormula);
        return Dummy();
    default:
        if (!m_tok.Text.isEmpty() && m_tok.Text[0] != ' ')
            Error(CompileMessage::Unexpected + FromWin1252(m_tok.Text));
        else
            Error(CompileMessage::BadFormula);
        return Dummy();
    }
}

// With count 1 the brackets are optional, and they decide what a power covers: sin x^2 is
// sin(x^2), but sin(x)^2 is (sin(x))^2. A negative count lets ArgumentList take any number of
// arguments.
TNode* TParser::Arguments(int count)
{
    if (count == 0)
        return nullptr;
    if (count == 1 && m_tok.Kind != '(')
        return BareArgument();
    m_s.CommaIsDecimal = true;
    Expect('(');
    TNode* list = ArgumentList(count - 1);
    Expect(')');
    m_s.CommaIsDecimal = true;
    return list;
}

// The argument of a one-argument function written without brackets: sin 2x is
// sin(2x), while the blank in sin 2 x ends the argument after 2.
TNode* TParser::BareArgument()
{
    TDepth depth(m_depth);
    if (depth.TooDeep()) {
        Error(CompileMessage::TooComplex);
        return Dummy();
    }
    // Only unwritten products are drawn in, nested to the right: sin 2xy takes 2*(x*y). A written
    // sign ends the argument, so sin 2*x is (sin 2)*x.
    TNode* argument = Power();
    if (!m_tok.BlankBefore && StartsFactor(m_tok.Kind)) {
        TNode* further = BareArgument();
        argument = m_dag.MakeOperation("*", 130, argument, further);
    }
    return argument;
}

// A Sum and `further` more after ";" (any number when negative).
TNode* TParser::ArgumentList(int further)
{
    TDepth depth(m_depth);
    if (depth.TooDeep()) {
        Error(CompileMessage::TooComplex);
        return Dummy();
    }
    TNode* first = Sum();
    // A surplus argument is not looked at here; its ";" stays current and the caller's Expect(')')
    // refuses it. From a negative start, counting down never reaches zero, so the list ends at the
    // first token that is not ";".
    if (further == 0)
        return first;
    if (m_tok.Kind == ';') {
        Next();
        TNode* rest = ArgumentList(further - 1);
        // Pairs nest to the right: three arguments a;b;c become komma(a, komma(b, c)).
        return m_dag.MakeOperation("komma", 181, first, rest);
    }
    if (further > 0)
        Error(CompileMessage::BadFormula);
    return first;
}

// AND and OR have equal rank and fold to the left, so a OR b AND c is (a OR b) AND c. Another
// logical word stops the loop and is left to the caller's Expect.
TNode* TParser::Condition()
{
    TNode* left = Relation();
    while (m_tok.Kind == TokenKind::Logical) {
        std::uint8_t code = 0;
        if (m_tok.Text.compare("AND", Qt::CaseInsensitive) == 0)
            code = 166;
        else if (m_tok.Text.compare("OR", Qt::CaseInsensitive) == 0)
            code = 167;
        else
            break;
        const QByteArray name = m_tok.Text;
        Next();
        left = m_dag.MakeOperation(name, code, left, Relation());
    }
    return left;
}

TNode* TParser::Relation()
{
    TNode* left = Negation();
    while (m_tok.Kind == TokenKind::Equals || m_tok.Kind == TokenKind::Relation) {
        const std::uint8_t code = m_tok.Kind == TokenKind::Equals ? 162 : m_tok.OpCode;
        const QByteArray name = m_tok.Text;
        Next();
        left = m_dag.MakeOperation(name, code, left, Negation());
    }
    return left;
}

// NOT binds tighter than a relation: NOT x > 2 is (NOT x) > 2, so negating the comparison takes
// brackets, NOT (x > 2).
TNode* TParser::Negation()
{
    TDepth depth(m_depth);
    if (depth.TooDeep()) {
        Error(CompileMessage::TooComplex);
        return Dummy();
    }
    if (m_tok.Kind == '(') {
        Next();
        TNode* n = Condition();
        Expect(')');
        return n;
    }
    if (m_tok.Kind == TokenKind::Logical && m_tok.Text.compare("NOT", Qt::CaseInsensitive) == 0) {
        const QByteArray name = m_tok.Text;
        Next();
        return m_dag.MakeOperation(name, 168, Negation(), nullptr);
    }
    return Sum();
}

// The text as the scanner reads it: 8-bit, up to its first NUL.
QByteArray ScanText(const QString& text)
{
    QByteArray bytes = FormulaBytes(text);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return bytes;
}

bool IsVertical(const TNode* n)
{
    return n && n->Kind == NodeKind::Operation && n->Code == VerticalCode;
}

// Removes the variables of a compilation from the name table, whatever happened.
class TVariableRegistration {
public:
    // Must exist before the parser reads its first token and outlive it. As the first of these
    // locals it is destroyed last, on every return.
    explicit TVariableRegistration(const TCompileNames& names)
    {
        TNameTable& t = FunctionNameTable();
        t.Toevoegendomein(names.Horizontal, HorizontalCode);
        t.Toevoegendomein(names.Third, ThirdCode);
        t.Toevoegendomein(names.Fourth, FourthCode);
        t.Toevoegendomein(names.Vertical, VerticalCode);
    }
    ~TVariableRegistration()
    {
        TNameTable& t = FunctionNameTable();
        for (std::uint8_t code : {HorizontalCode, VerticalCode, ThirdCode, FourthCode})
            t.verwijderdomein(code);
    }
};

} // namespace

bool CompileFormula(const QString& text, const TCompileNames& names, const TCompileRules& rules,
                    TCompileOutput& out)
{
    out.Ok = false;
    out.Message.clear();
    out.Parameters.reset();
    out.References.clear();
    out.Code.Code.clear();
    out.Code.ConstantCount = 0;
    out.Code.FirstReferenceSlot = 0;
    out.Code.SlotReferences.fill(nullptr);
    // The table only grows, and new elements start at 0. Values already present stay, so a caller
    // can compile again without losing them.
    if (out.Code.Constants.size() < std::size_t(CompilerConstantTableSize))
        out.Code.Constants.resize(std::size_t(CompilerConstantTableSize), 0);

    const TVariableRegistration registration(names);
    const QByteArray bytes = ScanText(text);
    // Measured in bytes after the cut at the first NUL, so text behind a NUL does not count.
    if (bytes.size() > MaxFormulaLength)
        return false;

    TDag dag;
    TScanner scanner(bytes);
    TParser parser(scanner, dag);
    dag.Root = parser.Formula();
    if (parser.Failed()) {
        out.Message = parser.Message();
        return false;
    }

    bool ok = true;
    QString message;
    // Code 162 also stands for "=" inside a condition, but there it lies below an if node; at the
    // root it can only come from Formula. With y as the vertical variable, y = 2x and 2x = y both
    // leave 2x.
    if (dag.Root->Kind == NodeKind::Operation && dag.Root->Code == 162) {
        if (!rules.AllowEquation) {
            ok = false;
        } else if (IsVertical(dag.Root->Right)) {
            dag.Root = dag.Root->Left;
        } else if (IsVertical(dag.Root->Left)) {
            dag.Root = dag.Root->Right;
        } else {
            ok = false;
            message = CompileMessage::VerticalVariable;
        }
    } else if (rules.RequireEquation) {
        ok = false;
    }

    // One given bound is enough to add the test; an open one goes in with its NoValue. The test
    // becomes the left factor of a product with the whole formula.
    if (ok && (rules.DomainFrom != -NoValue || rules.DomainTo != NoValue)) {
        TNode* from = dag.MakeLeaf(NodeKind::Number, "eerste getal", rules.DomainFrom);
        TNode* to = dag.MakeLeaf(NodeKind::Number, "tweede getal", rules.DomainTo);
        TNode* test = dag.MakeOperation("jump", 159, from, to);
        dag.Root = dag.MakeOperation("keer", 130, test, dag.Root);
    }

    // Collected before Simplify, from the formula as it was written. This also runs after a
    // refused equation, so Parameters can hold a list while Ok is false.
    QStringList parameters = dag.CollectParameters();
    out.Code.ConstantCount = int(parameters.size());
    out.Parameters = parameters;

    if (!rules.AllowParameters && !parameters.isEmpty()) {
        ok = false;
        out.Parameters.reset();
        message = CompileMessage::NoParameters;
    }

    if (ok) {
        dag.Simplify(dag.Root);
        if (dag.ArithmeticFault) {
            ok = false;
        } else {
            switch (GenerateCode(dag, out.Code, out.References)) {
            case TCodegenResult::Ok:
                break;
            case TCodegenResult::VerticalVariable:
                ok = false;
                out.Parameters.reset();
                message = CompileMessage::VerticalVariable;
                break;
            case TCodegenResult::TooComplex:
                ok = false;
                message = CompileMessage::TooComplex;
                break;
            }
        }
    }

    out.Ok = ok;
    out.Message = message;
    // Whatever stage refused, no partial code or references may stay behind. Constants and
    // Parameters are not touched here.
    if (!ok) {
        out.Code.ConstantCount = 0;
        out.Code.FirstReferenceSlot = 0;
        out.Code.Code.clear();
        out.Code.SlotReferences.fill(nullptr);
        out.References.clear();
    }
    return ok;
}

TCompileOutput CompileFormula(const QString& text, const TCompileNames& names,
                              const TCompileRules& rules)
{
    TCompileOutput out;
    CompileFormula(text, names, rules, out);
    return out;
}

// Registers no variables, so the text can use only names the table already holds. ok is only ever
// cleared on the paths here, never set.
Extended EvaluateConstantExpression(const QString& text, bool& ok)
{
    const QByteArray bytes = ScanText(text);
    if (bytes.size() > MaxConstantExpressionLength) {
        ok = false;
        return NoValue;
    }
    TDag dag;
    TScanner scanner(bytes);
    TParser parser(scanner, dag);
    dag.Root = parser.Formula();
    if (parser.Failed()) {
        ok = false;
        return NoValue;
    }
    FoldConstant(dag.Root, ok);
    if (!ok)
        return NoValue;
    // Read after folding, which leaves the result in the root; the graph itself ends with this
    // call.
    return dag.Root->Value;
}
