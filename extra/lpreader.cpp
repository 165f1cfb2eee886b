/*
 * Reads a typed formula into a graph of nodes and judges from its shape whether it is linear. The
 * parser descends through sums, products, powers and operands, asking the scanner for one token at
 * a time. The scanner remembers the kind of the previous token, because the meaning of a dot
 * depends on it. The nodes belong to the graph object, which must outlive every pointer to them. A
 * mistake only sets a flag and may leave null children, so the outcome has to be checked before
 * the graph is used.
 */
#include "extra/lpreader.h"

#include <algorithm>

namespace {

// Only ASCII digits, because readNumber gets the value by subtracting '0'. Digits of other scripts
// have codes from 128 up and count as letters of a name.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Every code from 128 up is accepted, so accented and Greek letters can be used in names.
bool startsName(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 128;
}

bool insideName(QChar c)
{
    return startsName(c) || isDigit(c);
}

} // namespace

TlpScanner::TlpScanner(QString text) : m_text(std::move(text)) {}

void TlpScanner::NextToken(TLPToken& token)
{
    // Only the space is skipped; a tab is not a blank here.
    const auto skipBlanks = [this] {
        while (at(m_cursor) == QLatin1Char(' '))
            ++m_cursor;
    };
    skipBlanks();
    if (at(m_cursor) == QLatin1Char('{')) {
        // The comment ends at the first closing brace, so comments do not nest. Without a closing
        // brace the rest of the text is skipped.
        const qsizetype close = m_text.indexOf(QLatin1Char('}'), m_cursor);
        m_cursor = close < 0 ? m_text.size() : close + 1;
        skipBlanks();
    }
    const qsizetype start = m_cursor;
    // Taken after blanks and a comment, so it points at the token itself.
    token.Position = static_cast<qint32>(start);
    const QChar c = at(m_cursor);
    // A NUL ends the text, as it ends the typed line.
    if (m_cursor >= m_text.size() || c.isNull()) {
        token.Kind = lkEnd;
    } else if (isDigit(c) || c == QLatin1Char('.')) {
        readNumber(token);
    } else if (c == QLatin1Char(';')) {
        // The semicolon separates, since a comma inside a number is read as its decimal sign.
        token.Kind = lkComma;
        ++m_cursor;
    } else if (c == QLatin1Char('<') || c == QLatin1Char('=') || c == QLatin1Char('>')) {
        readRelation(token);
    } else if (startsName(c)) {
        token.Kind = lkIdentifier;
        token.Value = 0;
        while (insideName(at(m_cursor)))
            ++m_cursor;
    } else {
        // The cast loses nothing: codes from 128 up were taken as names above. A sign such as + or
        // ( becomes its own kind, which the parser compares with the character.
        const quint8 kind = static_cast<quint8>(c.unicode());
        // Control characters whose code is a token kind must not pose as a name or a number.
        token.Kind = (kind == lkIdentifier || kind == lkNumber) ? quint8(lkNone) : kind;
        ++m_cursor;
    }
    token.Text = m_text.mid(start, m_cursor - start);
    // Set last, because readNumber above still needs the kind of the token before this one.
    LastKind = token.Kind;
}

void TlpScanner::readRelation(TLPToken& token)
{
    const QChar first = at(m_cursor++);
    const QChar second = at(m_cursor);
    token.Kind = lkRelation;
    if (first == QLatin1Char('<')) {
        token.Code = lrLess;
        if (second == QLatin1Char('=') || second == QLatin1Char('>')) {
            token.Code = second == QLatin1Char('=') ? lrAtMost : lrNotEqual;
            ++m_cursor;
        }
    } else if (first == QLatin1Char('>')) {
        token.Code = lrGreater;
        if (second == QLatin1Char('=')) {
            token.Code = lrAtLeast;
            ++m_cursor;
        }
    } else if (second == QLatin1Char('>') || second == QLatin1Char('<')) {
        // The reversed spellings => and =< are accepted too, as at least and at most.
        token.Code = second == QLatin1Char('>') ? lrAtLeast : lrAtMost;
        ++m_cursor;
    } else {
        // A lone equals sign gets a kind of its own, and Code is not set for it.
        token.Kind = lkEquals;
    }
}

// States: I integer part, L after a leading dot, P after the decimal point, F fraction.
void TlpScanner::readNumber(TLPToken& token)
{
    token.Kind = lkNumber;
    Extended value = 0;
    const QChar dot = QLatin1Char('.');
    enum { I, L, P, F } state;
    if (at(m_cursor) == dot) {
        // Two dots form one range token, tested before the other meanings of a leading dot.
        if (at(m_cursor + 1) == dot) {
            token.Kind = lkRange;
            m_cursor += 2;
            return;
        }
        ++m_cursor;
        // After a name a dot multiplies, even before a digit: x.5 is x times 5, not x times 0.5.
        if (LastKind == lkIdentifier) { // x.y
            token.Kind = lkTimes;
            return;
        }
        state = L;
    } else {
        value = at(m_cursor++).unicode() - '0';
        state = I;
    }
    // The place value of the last decimal read. For 2.35 the value goes from 2 to 2 + 3 * 0.1,
    // then scale becomes 0.01 and 5 * 0.01 is added.
    Extended scale = 0.1L;
    for (;;) {
        const QChar c = at(m_cursor);
        const bool digit = isDigit(c);
        const int d = digit ? c.unicode() - '0' : 0;
        switch (state) {
        case I:
            // "1..2" is a number and a range, never 1 times 0.2.
            if ((c == dot && at(m_cursor + 1) != dot) || c == QLatin1Char(',')) {
                state = P;
            } else if (digit) {
                value = value * 10 + d;
            } else {
                token.Value = value;
                return;
            }
            break;
        case L:
        case P:
            // In state P the number may end right after its decimal sign: 2.x gives the number 2,
            // and the name that follows is multiplied with it.
            if (!digit) {
                if (state == L) // a lone dot between blanks: 2 . x
                    token.Kind = lkTimes;
                token.Value = value;
                return;
            }
            value += d * 0.1L;
            state = F;
            break;
        case F:
            if (!digit) {
                token.Value = value;
                return;
            }
            scale *= 0.1L;
            value += d * scale;
            break;
        }
        // Reached only for a digit or a decimal sign that was used; the character that ends the
        // number is left for the next token.
        ++m_cursor;
    }
}

TLpNode* TLpDag::NewNode()
{
    // Each node has its own allocation, so pointers to it stay valid when the vector grows.
    m_nodes.push_back(std::make_unique<TLpNode>());
    return m_nodes.back().get();
}

namespace {

// Each rule starts with its first token already in m_token and leaves there the first token it
// does not use.
class TLpParser {
public:
    TLpParser(const QString& text, TLpDag& dag) : m_scanner(text), m_dag(dag) {}

    TLpNode* Relation()
    {
        next();
        TLpNode* left = expression();
        // At most one equals sign is taken. In a = b = c the second is left over and fails the end
        // test below, as does a relation such as <=.
        if (m_token.Kind == lkEquals) {
            next();
            TLpNode* right = expression();
            left = binary(loEquation, QStringLiteral("="), left, right);
        }
        if (m_token.Kind != lkEnd)
            error();
        return left;
    }

    bool HasError() const { return m_hasError; }

private:
    void next()
    {
        m_token.Kind = lkNone;
        m_token.Text.clear();
        m_scanner.NextToken(m_token);
    }

    // The parse runs on after an error; only whether one arose matters to the caller.
    void error() { m_hasError = true; }

    bool isKind(char c) const { return m_token.Kind == static_cast<quint8>(c); }

    // A child may be null, after an error or as the unused right side of a sign.
    TLpNode* binary(quint8 opcode, const QString& text, TLpNode* left, TLpNode* right)
    {
        TLpNode* n = m_dag.NewNode();
        n->Opcode = opcode;
        n->Text = text;
        n->Left = left;
        n->Right = right;
        return n;
    }

    TLpNode* expression()
    {
        TLpNode* left = term();
        // The loop groups from the left: 7 - 2 - 1 is (7 - 2) - 1 = 4.
        while (isKind('+') || isKind('-')) {
            const bool plus = isKind('+');
            next();
            TLpNode* right = term();
            left = plus ? binary(loPlus, QStringLiteral("+"), left, right)
                        : binary(loMinus, QStringLiteral("-"), left, right);
        }
        return left;
    }

    TLpNode* term()
    {
        TLpNode* left = power();
        for (;;) {
            // Written and implied multiplication rank equally with division and group from the
            // left, so 1/2x is (1/2) times x.
            if (m_token.Kind == lkTimes || isKind('/')) {
                const bool times = m_token.Kind == lkTimes;
                next();
                TLpNode* right = power();
                left = times ? binary(loTimes, QStringLiteral("*"), left, right)
                             : binary(loDivide, QStringLiteral("/"), left, right);
            } else if (m_token.Kind == lkIdentifier || m_token.Kind == lkNumber || isKind('(')) {
                // Nothing is skipped first, because the current token already is the start of the
                // next factor.
                left = binary(loTimes, QStringLiteral("*"), left, power()); // 3x, 2(x+1), x y
            } else {
                return left;
            }
        }
    }

    TLpNode* power()
    {
        TLpNode* left = primary();
        // One exponent at most: in 2^3^2 the second ^ is left over and ends in an error. The
        // exponent may carry a sign, as in 2^-1.
        if (isKind('^')) {
            next();
            TLpNode* right = primary();
            left = binary(loPower, QStringLiteral("^"), left, right);
        }
        return left;
    }

    TLpNode* primary()
    {
        if (m_token.Kind == lkIdentifier || m_token.Kind == lkNumber) {
            TLpNode* leaf = m_dag.NewNode();
            leaf->Kind = m_token.Kind == lkIdentifier ? lnVariable : lnNumber;
            leaf->Text = m_token.Text;
            leaf->Value = m_token.Value;
            next();
            return leaf;
        }
        const bool bracket = isKind('(');
        if (!bracket && !isKind('+') && !isKind('-')) {
            // The offending token is not consumed, so a rule above may still use it: 3+/2 goes on
            // as a division with a null left side.
            error();
            return nullptr;
        }
        // Brackets and signs both recurse, so this limit bounds the stack. Reading on to the end
        // leaves the rules above nothing to descend into. The return comes before the depth is
        // raised, which keeps the count balanced.
        if (m_depth >= LpMaxNesting) {
            error();
            while (m_token.Kind != lkEnd)
                next();
            return nullptr;
        }
        ++m_depth;
        TLpNode* result;
        if (bracket) {
            next();
            result = expression();
            if (isKind(')'))
                next();
            else
                error();
        } else {
            const bool plus = isKind('+');
            next();
            TLpNode* operand = power(); // -2x is (-2)*x, -x^2 is -(x^2)
            result = plus ? binary(loUnaryPlus, QStringLiteral("+"), operand, nullptr)
                          : binary(loNegate, QStringLiteral("-"), operand, nullptr);
        }
        --m_depth;
        return result;
    }

    TlpScanner m_scanner;
    TLPToken m_token;
    TLpDag& m_dag;
    bool m_hasError = false;
    int m_depth = 0;
};

} // namespace

void ParseLpExpression(const QString& text, std::unique_ptr<TLpDag>& dag, bool& ok)
{
    // An earlier graph is discarded even when the new text turns out to be wrong. On failure the
    // root can be null.
    dag = std::make_unique<TLpDag>();
    TLpParser parser(text, *dag);
    dag->Root = parser.Relation();
    ok = !parser.HasError();
}

int ClassifyLinearity(const TLpNode* node)
{
    // Judges the shape only, without working out values: (x - x) y counts as not linear. Taking
    // the larger class relies on the order constant, linear, not linear. In 3(x + 2) the sum is
    // linear, and the product with a constant stays linear.
    return FoldLpGraph(node, int(llConstant), [](const TLpNode* n, int left, int right) -> int {
        if (n->Kind == lnNumber)
            return llConstant;
        if (n->Kind == lnVariable)
            return llLinear;
        switch (n->Opcode) {
        case loMinus:
        case loPlus:
            return std::max(left, right);
        case loTimes:
            if (left == llConstant || right == llConstant)
                return std::max(left, right);
            return llNotLinear;
        case loDivide:
            // Dividing by a constant keeps the class of the left side, so x/2 is linear and 2/x is
            // not. A constant that happens to be 0 is not noticed here.
            return right == llConstant ? left : llNotLinear;
        case loNegate:
        case loUnaryPlus:
            return left;
        case loEquation:
            return llNotLinear;
        default: // the power: 2^3 is constant, x^2 is not linear
            return left == llConstant ? llConstant : llNotLinear;
        }
    });
}
