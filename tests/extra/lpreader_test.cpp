/*
 * Tests the reading of LP expressions in three layers: the tokens of TlpScanner, the graph that
 * ParseLpExpression builds from them, and the verdict of ClassifyLinearity on that graph. The
 * parse helper keeps the graph and the success flag together, and shape writes a graph as prefix
 * text, so that precedence and grouping can be compared as strings. Malformed texts must clear the
 * flag, and very long or deeply nested ones must not exhaust the stack.
 */
#include <gtest/gtest.h>

#include "extra/lpreader.h"

namespace {

// The graph in prefix form: numbers and names as leaves, operators by their text
// (unary ones as "neg" and "pos").
QString shape(const TLpNode* n)
{
    if (!n)
        return QStringLiteral("?");
    if (n->Kind == lnNumber)
        return QString::number(double(n->Value), 'g', 15);
    if (n->Kind == lnVariable)
        return n->Text;
    // A minus sign can be unary or binary, so the opcode decides which name is written: "-2x"
    // gives *(neg(2),x), while "x-y" gives -(x,y).
    QString op = n->Text;
    if (n->Opcode == loNegate)
        op = QStringLiteral("neg");
    else if (n->Opcode == loUnaryPlus)
        op = QStringLiteral("pos");
    QString s = op + '(' + shape(n->Left);
    if (n->Right)
        s += ',' + shape(n->Right);
    return s + ')';
}

// Owns the graph, so a node from root() may be used only while this object lives. root() doesn't
// check dag, which therefore has to be set even when parsing fails, as for the empty text in
// BadTextFails.
struct Parsed {
    bool ok = false;
    std::unique_ptr<TLpDag> dag;
    const TLpNode* root() const { return dag->Root; }
};

Parsed parse(const QString& text)
{
    Parsed p;
    ParseLpExpression(text, p.dag, p.ok);
    return p;
}

} // namespace

TEST(LpReader, DotsCommasAndImplicitProducts)
{
    // A dot or comma followed by a digit is a decimal sign; any other dot here is a product, so
    // "3.x" is 3 times x. The sign in "-2x" binds tighter than the product, but in "-x^2" looser
    // than the power. Equal operators group to the left.
    const struct {
        const char* text;
        const char* shape;
    } cases[] = {
        {"3,5x", "*(3.5,x)"},
        {"3.5x", "*(3.5,x)"},
        {".5x", "*(0.5,x)"},
        {"x.y", "*(x,y)"},
        {"2 . x", "*(2,x)"},
        {"3.x", "*(3,x)"},
        {"3. x", "*(3,x)"},
        {"0,70 rijst+0,50 soja", "+(*(0.7,rijst),*(0.5,soja))"},
        {"x y", "*(x,y)"},
        {"2(x+1)", "*(2,+(x,1))"},
        {"2 * x / 4", "/(*(2,x),4)"},
        {"x-y-z", "-(-(x,y),z)"},
        {"-2x", "*(neg(2),x)"},
        {"-x^2", "neg(^(x,2))"},
        {"+x+y", "+(pos(x),y)"},
        {"a = b", "=(a,b)"},
        {"x {toelichting} + y", "+(x,y)"},
        {"12.125", "12.125"},
        {"x1 + prijs_a + prijs_\u00e9", "+(+(x1,prijs_a),prijs_\u00e9)"},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(QString::fromUtf8(c.text));
        EXPECT_TRUE(p.ok) << c.text;
        EXPECT_EQ(shape(p.root()), QString::fromUtf8(c.shape)) << c.text;
    }
    const Parsed product = parse(QStringLiteral("3.5x"));
    EXPECT_EQ(product.root()->Opcode, loTimes);
    EXPECT_EQ(product.root()->Left->Value, 3.5L);
}

TEST(LpReader, Linearity)
{
    // A power of constants stays constant, and dividing by a constant keeps a term linear. "x = 1"
    // is not linear although both its sides are, because the equals sign itself counts as an
    // operator.
    const struct {
        const char* text;
        int linearity;
    } cases[] = {
        {"7", llConstant}, {"2^3", llConstant}, {"2x+3", llLinear}, {"x/2", llLinear}, {"-x+y", llLinear},
        {"+x+y", llLinear}, {"3(x - 2y)", llLinear}, {"x y", llNotLinear}, {"2/x", llNotLinear},
        {"x^2", llNotLinear}, {"x/y", llNotLinear}, {"x = 1", llNotLinear},
    };
    for (const auto& c : cases) {
        const Parsed p = parse(QString::fromLatin1(c.text));
        ASSERT_TRUE(p.ok && p.root()) << c.text;
        EXPECT_EQ(ClassifyLinearity(p.root()), c.linearity) << c.text;
    }
}

TEST(LpReader, BadTextFails)
{
    // "x <= 2" fails whereas "a = b" parses: an expression may hold an equals sign but no other
    // relation. A chained power such as "a^b^c" is refused, not grouped.
    for (const char* text : {"(x", "x)", "1..2", "a^b^c", "x +", "* x", "[x]", "x, y", "x <= 2", "2..", "x\x02"}) {
        const Parsed p = parse(QString::fromLatin1(text));
        EXPECT_FALSE(p.ok) << text;
    }
    const Parsed empty = parse(QString());
    EXPECT_FALSE(empty.ok);
    EXPECT_EQ(empty.root(), nullptr);
}

TEST(LpReader, ScannerTokens)
{
    // Both spellings of a relation give one code, ";" counts as a comma, and the text in braces
    // yields no token.
    const QString text = QStringLiteral("<= =< >= => <> < > = ; .. x1 {weg} 4,25");
    TlpScanner scanner(text);
    const struct {
        quint8 kind;
        quint8 code;
        const char* text;
    } expected[] = {
        {lkRelation, lrAtMost, "<="}, {lkRelation, lrAtMost, "=<"}, {lkRelation, lrAtLeast, ">="},
        {lkRelation, lrAtLeast, "=>"}, {lkRelation, lrNotEqual, "<>"}, {lkRelation, lrLess, "<"},
        {lkRelation, lrGreater, ">"}, {lkEquals, 0, "="}, {lkComma, 0, ";"}, {lkRange, 0, ".."},
        {lkIdentifier, 0, "x1"}, {lkNumber, 0, "4,25"}, {lkEnd, 0, ""},
    };
    for (const auto& e : expected) {
        TLPToken token;
        scanner.NextToken(token);
        EXPECT_EQ(token.Kind, e.kind) << e.text;
        // For the other kinds the 0 in the table is only a filler, so their code isn't compared.
        if (e.kind == lkRelation) {
            EXPECT_EQ(token.Code, e.code) << e.text;
        }
        EXPECT_EQ(token.Text, QString::fromLatin1(e.text));
    }
    TlpScanner numbers(QStringLiteral("  4,25"));
    TLPToken token;
    numbers.NextToken(token);
    EXPECT_EQ(token.Position, 2);
    // The expected value is summed digit by digit in long double, because this is an exact
    // comparison and another way of computing it could round differently.
    EXPECT_EQ(token.Value, 4 + 2 * 0.1L + 5 * (0.1L * 0.1L));
}

// Deep brackets stop at the nesting limit; a long sum (a deep left spine) is
// classified without recursion.
TEST(LpReader, DeepTextsDoNotExhaustTheStack)
{
    // The limit must refuse the deep text before the recursion gets too far, yet accept exactly
    // LpMaxNesting brackets. Signs count as nesting too, hence the row of minus signs.
    const int depth = 100000;
    const Parsed nested = parse(QString(depth, '(') + 'x' + QString(depth, ')'));
    EXPECT_FALSE(nested.ok);
    const Parsed shallow = parse(QString(LpMaxNesting, '(') + 'x' + QString(LpMaxNesting, ')'));
    EXPECT_TRUE(shallow.ok);
    EXPECT_FALSE(parse(QString(depth, '-') + 'x').ok);

    QString sum = QStringLiteral("x");
    for (int i = 0; i < depth; ++i)
        sum += QStringLiteral("+x");
    const Parsed longSum = parse(sum);
    ASSERT_TRUE(longSum.ok);
    EXPECT_EQ(ClassifyLinearity(longSum.root()), llLinear);
}
