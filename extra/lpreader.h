#pragma once
// The small expression reader of the linear-programming topic, apart from the formula
// engine: a scanner of TLPTokens, a recursive-descent parser that builds a TLpDag of
// TLpNodes, and a classifier (constant, linear, not linear). It knows no functions
// and no parameters: every identifier is a variable of the model.
//
// Grammar (one token of look-ahead):
//   relation   = expression [ "=" expression ] end
//   expression = term { ("+" | "-") term }
//   term       = power { ("*" | "/" | implicit) power }   implicit before a name, number or "("
//   power      = primary [ "^" primary ]                  one level only
//   primary    = name | number | "(" expression ")" | ("+" | "-") power
// A comma inside a number is a decimal point like the dot ("0,70 rijst").
#include <memory>
#include <vector>

#include <QString>

#include "formula/extended.h"

enum TLpTokenKind : quint8 {
    lkEnd = 0,
    lkNone = 1, // a fresh token, and characters that must never read as a token kind
    lkIdentifier = 2,
    lkNumber = 4,
    lkRelation = 7,
    lkTimes = 42, // "*", also a dot used as a multiplication sign
    lkComma = 44, // "," and ";"
    lkEquals = 61, // a single "="
    lkRange = 185, // ".."; no rule accepts it
    // Any other character is its own kind ("+", "-", "/", "^", "(", ")", ...).
};

// Relation codes of lkRelation tokens.
enum TLpRelationCode : quint8 {
    lrGreater = 164,
    lrLess = 165,
    lrAtMost = 172, // "<=" or "=<"
    lrAtLeast = 173, // ">=" or "=>"
    lrNotEqual = 174,
};

struct TLPToken {
    qint32 Position = 0; // offset of its first character (0-based)
    quint8 Kind = lkNone;
    Extended Value = 0; // the number of a number token
    quint8 Code = 0; // relation code of a relation token
    QString Text;
};

class TlpScanner {
public:
    explicit TlpScanner(QString text);
    void NextToken(TLPToken& token);
    quint8 LastKind = lkNone;

private:
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text[i] : QChar(); }
    void readNumber(TLPToken& token);
    void readRelation(TLPToken& token);
    const QString m_text;
    qsizetype m_cursor = 0;
};

enum TLpOpcode : quint8 {
    loMinus = 128,
    loPlus = 129,
    loTimes = 130,
    loDivide = 131,
    loPower = 94,
    loNegate = 158,
    loUnaryPlus = 161,
    loEquation = 162,
};

enum TLpNodeKind : quint8 { lnOperator = 0, lnVariable = 1, lnNumber = 2 };

// A unary node has its operand in Left and no Right. The children belong to the graph.
struct TLpNode {
    TLpNode* Left = nullptr;
    TLpNode* Right = nullptr;
    quint8 Opcode = 0;
    QString Text; // the operator's text or the leaf's token text
    quint8 Kind = lnOperator;
    Extended Value = 0; // a number leaf's number; evaluation keeps each node's result here
    qint32 Column = 0; // a variable leaf's column, set by the model translation
};

// Every node made during one parse, in the order made (children before their
// parent), and the root. The graph owns its nodes.
class TLpDag {
public:
    TLpNode* NewNode();
    const std::vector<std::unique_ptr<TLpNode>>& Nodes() const { return m_nodes; }
    TLpNode* Root = nullptr;

private:
    std::vector<std::unique_ptr<TLpNode>> m_nodes;
};

// Deeper nesting of brackets and signs than this fails ("foute formule") instead of
// exhausting the stack.
inline constexpr int LpMaxNesting = 200;

// Parses one relation of text into a new graph (always returned, Root possibly null).
// Ok is true when no error was recorded.
void ParseLpExpression(const QString& text, std::unique_ptr<TLpDag>& dag, bool& ok);

// Folds the graph under root bottom-up without recursion (a long sum is a deep left
// spine): visit(node, leftValue, rightValue) runs after both children, a missing
// child giving `missing`. Returns the root's value.
template <class Node, class V, class F>
V FoldLpGraph(Node* root, V missing, F visit)
{
    if (!root)
        return missing;
    struct Frame {
        Node* node;
        bool expanded;
    };
    std::vector<Frame> todo{{root, false}};
    std::vector<V> values;
    while (!todo.empty()) {
        const Frame f = todo.back();
        todo.pop_back();
        if (!f.expanded) {
            todo.push_back({f.node, true});
            if (f.node->Right)
                todo.push_back({f.node->Right, false});
            if (f.node->Left)
                todo.push_back({f.node->Left, false});
            continue;
        }
        V right = missing, left = missing;
        if (f.node->Right) {
            right = values.back();
            values.pop_back();
        }
        if (f.node->Left) {
            left = values.back();
            values.pop_back();
        }
        values.push_back(visit(f.node, left, right));
    }
    return values.back();
}

enum TLpLinearity { llConstant = 0, llLinear = 1, llNotLinear = 2 };
// 0 constant, 1 linear, 2 not linear; a missing child counts as constant.
int ClassifyLinearity(const TLpNode* node);
