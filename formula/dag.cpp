/*
 * Builds the nodes of an expression graph, numbers its parameters, and folds and rewrites its
 * operations. The graph owns its nodes through m_nodes and links them with plain pointers; a name
 * has one shared node, so a single Value serves all its uses. CollectParameters turns e and pi
 * into operations and stores in the other names the slot numbers that code generation reads.
 * Simplify works in place from the operands upwards, keeps exact 32-bit fractions where it can,
 * and reports trouble through ArithmeticFault. FoldConstant stands apart: it computes the value of
 * a constant subtree without changing its shape.
 */
#include "formula/dag.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formula/funtab.h"
#include "formula/globals.h"
#include "formula/textcodec.h"

namespace {

constexpr Extended EValue = 2.718281828459045235360287471352662498L;
constexpr Extended PiValue = 3.141592653589793238462643383279502884L;

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Narrower than what Simplify calls constant: pi is an operation, so 2 * pi counts as constant
// there but is not folded into a leaf.
bool IsConstantLeaf(const TNode* n)
{
    return n && (n->Kind == NodeKind::Fraction || n->Kind == NodeKind::Number);
}

// Needs a non-null leaf. A fraction is computed from its two parts and not read from Value; a zero
// denominator gives NoValue.
Extended LeafValue(const TNode* n)
{
    if (n->Kind == NodeKind::Fraction)
        return n->Denominator != 0 ? Extended(n->Numerator) / Extended(n->Denominator) : NoValue;
    return n->Value;
}

bool InInt32(std::int64_t v)
{
    return v >= Int32Min && v <= Int32Max;
}

// A collation key: lower case, with accented letters sorted beside their base letter.
QString CollationBase(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const QString d = c.decomposition();
        // Only canonical decompositions lose their accent: "é" sorts as "e", while "²", which has
        // a compatibility decomposition, stays itself.
        const QChar base = (!d.isEmpty() && c.decompositionTag() == QChar::Canonical) ? d.at(0) : c;
        out.append(base.toLower());
    }
    return out;
}

} // namespace

bool ParameterNameLess(const QString& a, const QString& b)
{
    // The base letters decide first and the full names only break ties, so "a" < "à" < "b", and
    // "a" and "à" remain two different parameters. The binary searches in CollectParameters depend
    // on this order.
    const int c = CollationBase(a).compare(CollationBase(b));
    if (c != 0)
        return c < 0;
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

TNode* TDag::Make()
{
    // Each node is allocated on its own, so pointers to it stay valid while m_nodes grows, even
    // when Simplify adds nodes in the middle of its walk.
    m_nodes.push_back(std::make_unique<TNode>());
    return m_nodes.back().get();
}

TNode* TDag::MakeLeaf(std::uint8_t kind, const QByteArray& name, Extended value)
{
    // A name that already has a node gets that node back, and the value passed in is then ignored.
    // Numbers get a new node each time.
    if (kind == NodeKind::Name) {
        for (const auto& n : m_nodes)
            if (n->Kind == NodeKind::Name && SameText(n->Name, name))
                return n.get();
    }
    TNode* n = Make();
    n->Kind = kind;
    n->Name = name;
    n->Value = value;
    return n;
}

TNode* TDag::MakeOperation(const QByteArray& name, std::uint8_t code, TNode* left, TNode* right,
                           Extended value)
{
    TNode* n = Make();
    n->Kind = NodeKind::Operation;
    n->Name = name;
    n->Code = code;
    n->Left = left;
    n->Right = right;
    n->Value = value;
    return n;
}

QStringList TDag::CollectParameters()
{
    QStringList names;
    // Goes through all nodes ever made and not from the root, so a name counts even when nothing
    // links to it any more.
    for (const auto& n : m_nodes) {
        if (n->Kind != NodeKind::Name)
            continue;
        if (SameText(n->Name, "e")) {
            // As operations, e and pi emit their own opcodes and take no parameter slot.
            n->Kind = NodeKind::Operation;
            n->Code = 163;
            n->Value = EValue;
        } else if (SameText(n->Name, "pi")) {
            n->Kind = NodeKind::Operation;
            n->Code = 180;
            n->Value = PiValue;
        } else {
            const QString name = FromWin1252(n->Name).toLower();
            const auto at = std::lower_bound(names.begin(), names.end(), name, ParameterNameLess);
            if (at == names.end() || at->compare(name, Qt::CaseInsensitive) != 0)
                names.insert(at, name);
        }
    }
    // Numbering needs a second pass, because a later insertion shifts earlier names: with b met
    // before a, b is first put at index 0 but ends with Value 2.
    for (const auto& n : m_nodes) {
        if (n->Kind != NodeKind::Name)
            continue;
        const QString name = FromWin1252(n->Name).toLower();
        const auto at = std::lower_bound(names.begin(), names.end(), name, ParameterNameLess);
        n->Value = Extended(at - names.begin() + 1);
    }
    return names;
}

bool TDag::Simplify(TNode* node)
{
    return Simplify(node, 0);
}

// Returns whether the subtree is free of variables and calls; a missing operand counts as
// constant. True does not mean that the node has become a leaf. Operands are simplified first, so
// the rewrites below see their final kind.
bool TDag::Simplify(TNode* node, int depth)
{
    if (!node)
        return true;
    if (depth > MaxGraphDepth) {
        ArithmeticFault = true;
        return false;
    }
    switch (node->Kind) {
    case NodeKind::Name:
        return false;
    case NodeKind::Fraction:
        return true;
    case NodeKind::Number:
        // Whole numbers become fractions over 1 so that later folding is exact, for example 3
        // becomes 3/1. WholeLiteral remembers this origin for the mixed-number test in
        // FoldFractions.
        if (std::isfinite(node->Value) && node->Value == std::trunc(node->Value)
            && std::fabs(node->Value) < 2147483647.0L) {
            node->Kind = NodeKind::Fraction;
            node->Numerator = static_cast<std::int32_t>(node->Value);
            node->Denominator = 1;
            node->WholeLiteral = true;
        }
        return true;
    default:
        break;
    }

    const bool leftConstant = Simplify(node->Left, depth + 1);
    const bool rightConstant = Simplify(node->Right, depth + 1);
    bool constant = leftConstant && rightConstant;
    switch (node->Code) {
    // These results depend on more than the operands: variables, a call of a defined function, and
    // the domain test, which reads X.
    case 100: case 101: case 102: case 103: case 175: case 159:
        constant = false;
        break;
    default:
        break;
    }

    switch (node->Code) {
    case 94: // power
        // The exponent is already folded here, so x^(1/3) sees the fraction 1/3 and keeps a power
        // opcode, for which the generator emits RationalPower. A real exponent such as 0.5 goes to
        // DirectPower or to exp(0.5 * ln(x)), depending on the mode.
        if (node->Right && (node->Right->Kind == NodeKind::Fraction || node->Right->Kind == NodeKind::Name)) {
            node->Code = 132;
        } else if (DirectPowerMode) {
            node->Code = 184;
        } else {
            // base ^ exponent = exp(exponent * ln(base))
            TNode* ln = MakeOperation("ln", 149, node->Left, nullptr);
            TNode* product = MakeOperation("*", 130, node->Right, ln);
            node->Code = 148;
            node->Name = "exp";
            node->Left = product;
            node->Right = nullptr;
        }
        break;
    case 128: case 129: case 130: case 131:
        if (IsConstantLeaf(node->Left) && IsConstantLeaf(node->Right))
            FoldFractions(node);
        break;
    case 150: // log with a base written before it
        // The base is the right operand: the logarithm of 8 to base 2 becomes ln(8) / ln(2).
        // Without a base the node stays Log10.
        if (node->Right) {
            TNode* lnArgument = MakeOperation("ln", 149, node->Left, nullptr);
            TNode* lnBase = MakeOperation("ln", 149, node->Right, nullptr);
            node->Code = 131;
            node->Name = "/";
            node->Left = lnArgument;
            node->Right = lnBase;
        }
        break;
    case 158: // unary minus of a constant
        if (TNode* operand = node->Left; IsConstantLeaf(operand)) {
            // The lowest 32-bit value has no positive counterpart in that range, so its negation
            // becomes a real.
            if (operand->Kind == NodeKind::Fraction && operand->Numerator != Int32Min) {
                node->Kind = NodeKind::Fraction;
                node->Numerator = -operand->Numerator;
                node->Denominator = operand->Denominator;
                node->Value = LeafValue(node);
            } else {
                node->Kind = NodeKind::Number;
                node->Value = -LeafValue(operand);
            }
            // Keeping the mark lets -2 still act as the whole part of a mixed number.
            node->WholeLiteral = operand->WholeLiteral && node->Kind == NodeKind::Fraction;
            node->Left = nullptr;
        }
        break;
    case 182: { // the editor's stacked fraction of two whole constants
        TNode* list = node->Left;
        if (!list || list->Code != 181 || list->Kind != NodeKind::Operation)
            break;
        TNode* a = list->Left;
        TNode* b = list->Right;
        if (!IsConstantLeaf(a) || !IsConstantLeaf(b))
            break;
        const Extended va = LeafValue(a), vb = LeafValue(b);
        // The limit guarantees that the rounded values fit in 32 bits. Operands count by value, so
        // 6/2 passes as 3.
        auto whole = [](Extended v) {
            return std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= 2147483647.0L;
        };
        if (!whole(va) || !whole(vb))
            break;
        const auto n = static_cast<std::int32_t>(std::llround(va));
        const auto d = static_cast<std::int32_t>(std::llround(vb));
        // A zero denominator is a fault here, whereas an ordinary division by zero is left in the
        // graph for run time.
        if (d == 0) {
            ArithmeticFault = true;
            break;
        }
        node->Kind = NodeKind::Fraction;
        node->Numerator = n;
        node->Denominator = d;
        node->Value = Extended(n) / Extended(d);
        node->StackedFraction = true;
        node->Left = nullptr;
        node->Right = nullptr;
        break;
    }
    default:
        break;
    }
    return constant;
}

// Expects both operands to be constant leaves. On success the node itself becomes the leaf and
// drops its operands; when it returns early, the operation stays as it was.
void TDag::FoldFractions(TNode* node)
{
    TNode* l = node->Left;
    TNode* r = node->Right;
    if (l->Kind == NodeKind::Fraction && r->Kind == NodeKind::Fraction && l->Denominator != 0
        && r->Denominator != 0) {
        // Products are formed in 64 bits so that the 32-bit range can be tested afterwards.
        // Results are not reduced: 1/2 + 1/2 gives (1*2 + 2*1) / (2*2) = 4/4.
        const std::int64_t a = l->Numerator, b = l->Denominator, c = r->Numerator, d = r->Denominator;
        std::int64_t num = 0, den = 1;
        Extended value = 0;
        bool useValue = false;
        switch (node->Code) {
        case 128: num = a * d - b * c; den = b * d; break;
        case 129: num = a * d + b * c; den = b * d; break;
        case 130:
            if (node->Name == "*+" && b == 1 && l->WholeLiteral && r->StackedFraction) {
                // A whole number followed by the editor's stacked fraction: a mixed number,
                // whose sign applies to the whole of it (-2 3/4 is -11/4).
                num = a < 0 ? a * d - c : a * d + c;
                den = d;
            } else {
                num = a * c;
                den = b * d;
                value = LeafValue(l) * LeafValue(r);
                useValue = true;
            }
            break;
        case 131:
            if (c == 0)
                return; // stays for run time, where it is undefined
            num = a * d;
            den = b * c;
            break;
        default:
            return;
        }
        if (InInt32(num) && InInt32(den)) {
            node->Kind = NodeKind::Fraction;
            node->Numerator = static_cast<std::int32_t>(num);
            node->Denominator = static_cast<std::int32_t>(den);
            node->Value = useValue ? value : (den != 0 ? Extended(num) / Extended(den) : NoValue);
            node->Left = nullptr;
            node->Right = nullptr;
            return;
        }
        // Out of the 32-bit range: folded as reals below.
    }
    // Reached when an operand is a real, a denominator is 0 or the exact result is too large:
    // 100000 * 100000 does not fit in 32 bits and becomes the real 10000000000.
    const Extended x = LeafValue(l), y = LeafValue(r);
    Extended v = 0;
    switch (node->Code) {
    case 128: v = x - y; break;
    case 129: v = x + y; break;
    case 130: v = x * y; break;
    case 131:
        if (y == 0)
            return;
        v = x / y;
        break;
    default:
        return;
    }
    // An overflow must not end up in a leaf, so the operation stays and only the fault is
    // recorded.
    if (!std::isfinite(v)) {
        ArithmeticFault = true;
        return;
    }
    node->Kind = NodeKind::Number;
    node->Value = v;
    node->Left = nullptr;
    node->Right = nullptr;
}

namespace {

// Computes operands before their operation and leaves each result in the node's Value; Kind and
// links stay. Once ok is false nothing more is computed, though operands finished earlier keep
// their new values. Codes not listed in the switch, such as ln, make the fold fail.
void Fold(TNode* n, bool& ok, int depth)
{
    if (!ok)
        return;
    if (!n || depth > MaxGraphDepth) {
        ok = false;
        return;
    }
    switch (n->Kind) {
    case NodeKind::Name:
        ok = false;
        return;
    case NodeKind::Fraction:
        if (n->Denominator == 0) {
            ok = false;
            return;
        }
        n->Value = Extended(n->Numerator) / Extended(n->Denominator);
        return;
    case NodeKind::Number:
        return;
    default:
        break;
    }
    if (n->Left)
        Fold(n->Left, ok, depth + 1);
    if (n->Right)
        Fold(n->Right, ok, depth + 1);
    if (!ok)
        return;
    // A missing operand reads as 0 but clears ok, so that 0 never reaches a result.
    auto left = [&]() -> Extended {
        if (!n->Left)
            ok = false;
        return n->Left ? n->Left->Value : 0;
    };
    auto right = [&]() -> Extended {
        if (!n->Right)
            ok = false;
        return n->Right ? n->Right->Value : 0;
    };
    Extended v = 0;
    switch (n->Code) {
    case 128: v = left() - right(); break;
    case 129: v = left() + right(); break;
    case 130: v = left() * right(); break;
    case 131: {
        const Extended l = left(), r = right();
        if (r == 0)
            ok = false;
        else
            v = l / r;
        break;
    }
    case 144: v = std::sin(left()); break;
    case 145: v = std::cos(left()); break;
    case 151: {
        const Extended l = left();
        if (l < 0)
            ok = false;
        else
            v = std::sqrt(l);
        break;
    }
    case 158: v = -left(); break;
    case 161: v = left(); break;
    case 162: v = left() == right() ? 1 : 0; break;
    case 163: v = EValue; break;
    case 164: v = left() > right() ? 1 : 0; break;
    case 165: v = left() < right() ? 1 : 0; break;
    // Both operands are read before the test, since short-circuiting would skip right() and miss
    // an absent operand.
    case 166: { const Extended l = left(), r = right(); v = (l != 0 && r != 0) ? 1 : 0; break; }
    case 167: { const Extended l = left(), r = right(); v = (l != 0 || r != 0) ? 1 : 0; break; }
    case 168: v = left() == 0 ? 1 : 0; break;
    case 180: v = PiValue; break;
    default:
        ok = false;
        return;
    }
    // Infinite and NaN results count as failures, and the node's Value is written only on success.
    if (ok && !std::isfinite(v))
        ok = false;
    if (ok)
        n->Value = v;
}

} // namespace

// The caller must set ok to true beforehand, as a false one makes the call do nothing. The result
// is in node->Value and is valid only while ok is still true; a null node clears ok.
void FoldConstant(TNode* node, bool& ok)
{
    Fold(node, ok, 0);
}
