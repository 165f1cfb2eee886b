/*
 * Turns an expression graph into postfix byte code: operands first, then the opcode that takes
 * them. GenerateCode runs one TGenerator, whose Node walks the graph and leaves conditionals to
 * Branch and grad and area to Inline. Literals take slots as they are met, while calls are only
 * noted in the reference list until Finish gives them the slots after the literals. A failure sets
 * TooComplex, which stops the walk and leaves partial code behind.
 */
#include "formula/codegen.h"

#include "formula/bytecode.h"
#include "formula/dag.h"

namespace {

class TGenerator {
public:
    TGenerator(TCompiledCode& code, TRefList& refs) : m_code(code), m_refs(refs) {}

    void Node(const TNode* n, int depth);
    void Finish();

    bool Vertical = false;
    bool TooComplex = false;

private:
    void Emit(std::uint8_t b) { m_code.Code.push_back(b); }
    int Position() const { return int(m_code.Code.size()); }
    int NewSlot(Extended value);
    void Branch(const TNode* n, int depth);
    void Inline(const TNode* n, int depth);

    TCompiledCode& m_code;
    TRefList& m_refs;
};

// Takes the next free slot, limited by both the 31 addressable slots and the table's size. Equal
// literals are not shared. A result of 0 means failure; callers may still emit it, because
// TooComplex already rejects the code.
int TGenerator::NewSlot(Extended value)
{
    const int slot = m_code.ConstantCount + 1;
    if (slot > MaxCodeSlot || std::size_t(slot) >= m_code.Constants.size()) {
        TooComplex = true;
        return 0;
    }
    m_code.ConstantCount = slot;
    m_code.Constants.Set(std::size_t(slot), value);
    return slot;
}

void TGenerator::Node(const TNode* n, int depth)
{
    if (!n || TooComplex)
        return;
    if (depth > MaxGraphDepth) {
        TooComplex = true;
        return;
    }
    switch (n->Kind) {
    case NodeKind::Name: {
        // A name's Value is its 1-based place among the parameters, set by CollectParameters, and
        // equals its constant slot.
        const auto slot = static_cast<int>(n->Value);
        if (slot < 1 || slot > MaxCodeSlot) {
            TooComplex = true;
            return;
        }
        Emit(std::uint8_t(slot));
        return;
    }
    case NodeKind::Fraction:
        Emit(std::uint8_t(NewSlot(Extended(n->Numerator) / Extended(n->Denominator))));
        return;
    case NodeKind::Number:
        Emit(std::uint8_t(NewSlot(n->Value)));
        return;
    default:
        break;
    }

    switch (n->Code) {
    case Op::Power:
        if (n->Right && n->Right->Kind == NodeKind::Fraction) {
            // base, denominator (made positive), numerator, rational power
            std::int64_t p = n->Right->Numerator, q = n->Right->Denominator;
            // The sign moves to the numerator, in 64 bits so that negating the lowest 32-bit value
            // fits. Without parameters, x^(1/-3) stores 3 and -1 and emits 100 1 2 183.
            if (q < 0) {
                p = -p;
                q = -q;
            }
            Node(n->Left, depth + 1);
            Emit(std::uint8_t(NewSlot(Extended(q))));
            Emit(std::uint8_t(NewSlot(Extended(p))));
            Emit(Op::RationalPower);
            return;
        }
        break;
    case Op::If:
        Branch(n, depth);
        return;
    case Op::Grad:
    case Op::Area:
        Inline(n, depth);
        return;
    default:
        break;
    }

    // A missing operand emits nothing, so unary operations take this path too. Without parameters,
    // x + 1 becomes 100 1 129.
    Node(n->Left, depth + 1);
    Node(n->Right, depth + 1);
    if (n->Code == Op::Vertical)
        Vertical = true;
    if (n->Code == Op::UserCall) {
        // The slot is unknown until all literals are placed. Code grows only at its end, so the
        // noted position stays valid.
        m_refs.push_back(TRef{Position(), n->Entry});
        Emit(Op::FirstCall); // placeholder, resolved in Finish
        return;
    }
    Emit(n->Code);
}

// if(condition; then; else): condition, 170 d1, then, 171 d2, else.
void TGenerator::Branch(const TNode* n, int depth)
{
    const TNode* list = n->Right;
    if (!list || list->Kind != NodeKind::Operation || list->Code != Op::Separator) {
        TooComplex = true;
        return;
    }
    Node(n->Left, depth + 1);
    Emit(Op::JumpIfZero);
    const int first = Position();
    Emit(0);
    const int thenStart = Position();
    Node(list->Left, depth + 1);
    const int g = Position() - thenStart;
    Emit(Op::Jump);
    const int second = Position();
    Emit(0);
    const int elseStart = Position();
    Node(list->Right, depth + 1);
    const int h = Position() - elseStart;
    if (g + 3 > MaxCodeOffset || h + 1 > MaxCodeOffset) {
        TooComplex = true;
        return;
    }
    // For one-byte branches g = h = 1: the first offset, 4, leads from its opcode to the else part
    // at op + 5, and the second, 2, leads from the Jump to just past the else part.
    m_code.Code.Set(std::size_t(first), std::uint8_t(g + 3));
    m_code.Code.Set(std::size_t(second), std::uint8_t(h + 1));
}

// grad(f; x; step) and area(f; l; r; step): the arguments after f, the opcode, a length
// byte L, the code of f (L - 1 bytes) and the opcode once more.
void TGenerator::Inline(const TNode* n, int depth)
{
    const TNode* list = n->Left;
    if (!list || list->Kind != NodeKind::Operation || list->Code != Op::Separator) {
        TooComplex = true;
        return;
    }
    Node(list->Right, depth + 1);
    Emit(n->Code);
    const int lengthAt = Position();
    Emit(0);
    const int start = Position();
    Node(list->Left, depth + 1);
    // Counting one extra makes the length byte's position plus L the closing opcode: grad of x
    // ends with 178 2 100 178.
    const int length = Position() - start + 1;
    Emit(n->Code);
    if (length > MaxCodeOffset) {
        TooComplex = true;
        return;
    }
    m_code.Code.Set(std::size_t(lengthAt), std::uint8_t(length));
}

void TGenerator::Finish()
{
    Emit(Op::End);
    m_code.FirstReferenceSlot = m_code.ConstantCount + 1;
    for (const TRef& ref : m_refs) {
        int slot = 0;
        // Calls of one function share a slot: with slot 3, each becomes opcode 35.
        for (int s = m_code.FirstReferenceSlot; s <= m_code.ConstantCount; ++s)
            if (m_code.Reference(s) == ref.Entry) {
                slot = s;
                break;
            }
        if (slot == 0) {
            slot = NewSlot(0); // the slot's bytes stay 0: the entry lives beside them
            if (TooComplex)
                return;
            m_code.SetReference(slot, ref.Entry);
        }
        m_code.Code.Set(std::size_t(ref.Position), std::uint8_t(Op::FirstCall + slot));
    }
}

} // namespace

TCodegenResult GenerateCode(const TDag& graph, TCompiledCode& code, TRefList& references)
{
    // Constants and ConstantCount stay, as the parameters hold the first slots. The reference list
    // must come in empty, because Finish reads every Position in it as an index into this code.
    code.Code.clear();
    code.SlotReferences.fill(nullptr);
    TGenerator gen(code, references);
    if (code.ConstantCount > MaxCodeSlot)
        gen.TooComplex = true;
    else
        gen.Node(graph.Root, 0);
    if (!gen.TooComplex)
        gen.Finish();
    if (gen.Vertical)
        return TCodegenResult::VerticalVariable;
    if (gen.TooComplex)
        return TCodegenResult::TooComplex;
    return TCodegenResult::Ok;
}
