#pragma once
// The expression graph of one compilation, and its preparation for the code generator:
// parameters numbered, e and pi made constants, arithmetic on constants folded exactly
// as fractions where possible, powers and logarithms rewritten into the operations the
// interpreter knows. A second, simpler folder computes constant expressions.
#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/extended.h"

struct TFunDesc;

namespace NodeKind {
inline constexpr std::uint8_t Operation = 0; // operator, function, variable, table constant
inline constexpr std::uint8_t Name = 1;      // a parameter
inline constexpr std::uint8_t Fraction = 2;  // exact fraction Numerator / Denominator
inline constexpr std::uint8_t Number = 3;
} // namespace NodeKind

struct TNode {
    virtual ~TNode() = default;

    TNode* Left = nullptr;   // first operand, the argument (list), the only operand
    TNode* Right = nullptr;  // second operand
    std::int32_t Numerator = 0;
    std::int32_t Denominator = 1;
    std::uint8_t Code = 0;   // the operation's opcode (94 for a power before simplifying)
    QByteArray Name;         // the token text or a fixed name ("*+", "komma", "keer", ...)
    std::uint8_t Kind = NodeKind::Operation;
    Extended Value = 0;      // a number; a fraction's quotient; a parameter's slot
    const TFunDesc* Entry = nullptr; // the name-table entry of a table name or call

    // An exact fraction made from the editor's stacked fraction ("_breuk").
    bool StackedFraction = false;
    // An exact whole number typed as a number, or the negation of one.
    bool WholeLiteral = false;
};

class TDag {
public:
    TDag() = default;
    TDag(const TDag&) = delete;
    TDag& operator=(const TDag&) = delete;

    // A name leaf (kind 1, shared by name ignoring case) or a number leaf (kind 3).
    TNode* MakeLeaf(std::uint8_t kind, const QByteArray& name, Extended value);
    TNode* MakeOperation(const QByteArray& name, std::uint8_t code, TNode* left, TNode* right,
                         Extended value = 0);

    // The parameters in sorted order (lower case); each parameter node gets its slot.
    // "e" and "pi" become the constants e and pi.
    QStringList CollectParameters();
    // Simplifies the subtree in place; answers whether it is constant. An arithmetic
    // fault (a stacked fraction with denominator 0, a folded value out of range, a
    // graph nested too deep) sets ArithmeticFault.
    bool Simplify(TNode* node);

    TNode* Root = nullptr;
    bool ArithmeticFault = false;
    int NodeCount() const { return int(m_nodes.size()); }

private:
    bool Simplify(TNode* node, int depth);
    void FoldFractions(TNode* node);
    TNode* Make();

    std::vector<std::unique_ptr<TNode>> m_nodes;
};

// Computes the value of every node of a constant expression into its Value; clears ok
// on the first node that is not constant or on an arithmetic fault.
void FoldConstant(TNode* node, bool& ok);

// Deeper graphs than this are refused by every pass over them.
inline constexpr int MaxGraphDepth = 400;

// The order of parameter names: case-insensitive, accents after their base letter.
bool ParameterNameLess(const QString& a, const QString& b);
