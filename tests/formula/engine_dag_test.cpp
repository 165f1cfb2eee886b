// The expression graph: shared names, parameter slots, exact fractions, rewrites and
// the constant folder.
#include <gtest/gtest.h>

#include <cmath>

#include "formula/dag.h"
#include "formula/globals.h"

namespace {

// Builds small expression trees bottom-up with MakeLeaf and MakeOperation, runs Simplify or
// FoldConstant on the root, and then reads the root again through the same pointer. A rewrite must
// therefore change the node in place, because callers keep their pointers. Operations are
// identified by numeric code, and the tests compare codes, not names, after a rewrite. The tests
// separate three outcomes: folded to a constant, rewritten to another operation, and left alone
// for evaluation.
TNode* Num(TDag& g, Extended v) { return g.MakeLeaf(NodeKind::Number, "n", v); }

TEST(Dag, NamesAreSharedAndNumbered)
{
    TDag g;
    TNode* c = g.MakeLeaf(NodeKind::Name, "c", 0);
    TNode* b = g.MakeLeaf(NodeKind::Name, "b", 0);
    TNode* a = g.MakeLeaf(NodeKind::Name, "a", 0);
    // Names match without regard to case, and a repeated name yields the same node, not an equal
    // copy.
    EXPECT_EQ(g.MakeLeaf(NodeKind::Name, "A", 0), a);
    TNode* e = g.MakeLeaf(NodeKind::Name, "E", 0);
    TNode* pi = g.MakeLeaf(NodeKind::Name, "Pi", 0);
    // The leaves were made in the order c, b, a but come back sorted, and the slot numbers 1, 2, 3
    // follow the sorted order. E and Pi became operations, so they take no slot.
    EXPECT_EQ(g.CollectParameters(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(a->Value, 1);
    EXPECT_EQ(b->Value, 2);
    EXPECT_EQ(c->Value, 3);
    EXPECT_EQ(e->Kind, NodeKind::Operation);
    EXPECT_EQ(e->Code, 163);
    EXPECT_EQ(pi->Code, 180);
}

TEST(Dag, ExactFractions)
{
    TDag g;
    // 1/3 + 1/6 is 9/18: exact, not reduced.
    TNode* sum = g.MakeOperation("+", 129, g.MakeOperation("/", 131, Num(g, 1), Num(g, 3)),
                                 g.MakeOperation("/", 131, Num(g, 1), Num(g, 6)));
    EXPECT_TRUE(g.Simplify(sum));
    EXPECT_EQ(sum->Kind, NodeKind::Fraction);
    // The cross products give 1*6 + 1*3 = 9 over 3*6 = 18.
    EXPECT_EQ(sum->Numerator, 9);
    EXPECT_EQ(sum->Denominator, 18);
    EXPECT_EQ(sum->Value, 0.5L);
    EXPECT_EQ(sum->Left, nullptr);

    // Out of the 32-bit range: folded as reals, not wrapped.
    TNode* big = g.MakeOperation("*", 130, Num(g, 100000), Num(g, 100000));
    g.Simplify(big);
    EXPECT_EQ(big->Kind, NodeKind::Number);
    EXPECT_EQ(big->Value, 1e10L);

    // Division by zero stays for run time.
    TNode* byZero = g.MakeOperation("/", 131, Num(g, 1), Num(g, 0));
    g.Simplify(byZero);
    EXPECT_EQ(byZero->Kind, NodeKind::Operation);
    EXPECT_NE(byZero->Right, nullptr);

    // Negation of the smallest 32-bit numerator cannot stay a fraction.
    TNode* lowest = g.MakeOperation("-", 128, Num(g, -2147483646.0L), Num(g, 2));
    TNode* negated = g.MakeOperation("-", 158, lowest, nullptr);
    g.Simplify(negated);
    EXPECT_EQ(negated->Kind, NodeKind::Number);
    EXPECT_EQ(negated->Value, 2147483648.0L);
    // Neither the overflow nor the plain 1/0 above raises the fault flag.
    EXPECT_FALSE(g.ArithmeticFault);
}

TEST(Dag, PowersAndLogarithms)
{
    TDag g;
    TNode* x = g.MakeOperation("x", 100, nullptr, nullptr);
    TNode* square = g.MakeOperation("^", 94, x, Num(g, 2));
    // False does not mean untouched: the node is rewritten to code 132, but it still depends on x
    // and is no constant.
    EXPECT_FALSE(g.Simplify(square));
    EXPECT_EQ(square->Code, 132);

    TNode* root = g.MakeOperation("^", 94, x, Num(g, 0.5L));
    g.Simplify(root);
    EXPECT_EQ(root->Code, 148); // exp(0.5 * ln x)
    ASSERT_NE(root->Left, nullptr);
    EXPECT_EQ(root->Left->Code, 130);
    EXPECT_EQ(root->Left->Right->Code, 149);
    // Pointer equality shows that the rewrite reuses the operand node instead of copying it.
    EXPECT_EQ(root->Left->Right->Left, x);

    // This switch is global, so it is turned off again right after use; left on, it would alter
    // how later powers are rewritten.
    DirectPowerMode = true;
    TNode* direct = g.MakeOperation("^", 94, x, x);
    g.Simplify(direct);
    DirectPowerMode = false;
    EXPECT_EQ(direct->Code, 184);

    TNode* log = g.MakeOperation("log", 150, x, Num(g, 2));
    g.Simplify(log);
    EXPECT_EQ(log->Code, 131);
    EXPECT_EQ(log->Left->Code, 149);
    EXPECT_EQ(log->Right->Code, 149);
}

TEST(Dag, StackedFractionWithZeroDenominatorIsAFault)
{
    TDag g;
    // The same zero denominator that "/" leaves for run time is a fault in this form.
    TNode* f = g.MakeOperation("_breuk", 182, g.MakeOperation("komma", 181, Num(g, 1), Num(g, 0)), nullptr);
    g.Simplify(f);
    EXPECT_TRUE(g.ArithmeticFault);
}

TEST(Dag, FoldConstant)
{
    TDag g;
    const struct { TNode* node; bool ok; Extended value; } cases[] = {
        {g.MakeOperation("+", 129, Num(g, 2), g.MakeOperation("*", 130, Num(g, 3), Num(g, 4))), true, 14},
        {g.MakeOperation("sin", 144, Num(g, 0), nullptr), true, 0},
        {g.MakeOperation("OR", 167, Num(g, 1), Num(g, 0)), true, 1},
        {g.MakeOperation("AND", 166, Num(g, 1), Num(g, 0)), true, 0},
        {g.MakeOperation("NOT", 168, Num(g, 0), nullptr), true, 1},
        {g.MakeOperation(">", 164, Num(g, 3), Num(g, 2)), true, 1},
        {g.MakeOperation("^", 94, Num(g, 2), Num(g, 3)), false, 0},
        {g.MakeOperation("<=", 172, Num(g, 2), Num(g, 3)), false, 0},
        {g.MakeOperation("/", 131, Num(g, 1), Num(g, 0)), false, 0},
        {g.MakeOperation("sqrt", 151, Num(g, -1), nullptr), false, 0},
        {g.MakeOperation("*", 130, Num(g, 1e3000L), Num(g, 1e3000L)), false, 0},
        {g.MakeOperation("+", 129, g.MakeLeaf(NodeKind::Name, "a", 0), Num(g, 1)), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node->Name.constData());
        // Starting from true means a refusal shows only if FoldConstant clears the flag itself.
        // The last product is refused because 1e6000 exceeds the extended range, although both
        // factors fit.
        bool ok = true;
        FoldConstant(c.node, ok);
        EXPECT_EQ(ok, c.ok);
        if (c.ok) {
            EXPECT_EQ(c.node->Value, c.value);
        }
    }
}

} // namespace
