#pragma once
// Hand assembly of byte code for the interpreter tests: numbers become constant slots
// (one new slot each, as the code generator does), opcodes are written as they are,
// Raw bytes are written unchecked and Inline wraps a sub-formula for grad and area.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "formula/bytecode.h"
#include "formula/interpreter.h"

struct K {
    Extended value;
};

struct Raw {
    std::uint8_t byte;
};

struct Item {
    enum Kind { Opcode, Constant, Byte, Nested } kind;
    std::uint8_t op = 0;
    Extended value = 0;
    std::vector<Item> inner;

    Item(std::uint8_t o) : kind(Opcode), op(o) {}
    Item(int o) : kind(Opcode), op(static_cast<std::uint8_t>(o)) {}
    Item(K k) : kind(Constant), value(k.value) {}
    Item(Raw r) : kind(Byte), op(r.byte) {}
    Item(std::uint8_t o, std::vector<Item> sub) : kind(Nested), op(o), inner(std::move(sub)) {}
};

// grad or area: the opcode, a length byte, the sub-formula and the opcode again.
inline Item Inline(std::uint8_t op, std::initializer_list<Item> sub) { return Item(op, std::vector<Item>(sub)); }

inline void Emit(TCompiledCode& c, const std::vector<Item>& items)
{
    for (const Item& item : items) {
        switch (item.kind) {
        case Item::Opcode:
        case Item::Byte:
            c.Code.push_back(item.op);
            break;
        case Item::Constant:
            if (c.Constants.empty())
                c.Constants.push_back(0);
            c.Constants.push_back(item.value);
            c.ConstantCount = static_cast<std::int32_t>(c.Constants.size()) - 1;
            c.Code.push_back(static_cast<std::uint8_t>(c.ConstantCount));
            break;
        case Item::Nested: {
            c.Code.push_back(item.op);
            const std::size_t lengthAt = c.Code.size();
            c.Code.push_back(0);
            Emit(c, item.inner);
            c.Code.Set(lengthAt, static_cast<std::uint8_t>(c.Code.size() - lengthAt));
            c.Code.push_back(item.op);
            break;
        }
        }
    }
}

// The code of `items` followed by the NUL.
inline TCompiledCode Assemble(std::initializer_list<Item> items)
{
    TCompiledCode c;
    Emit(c, std::vector<Item>(items));
    c.Code.push_back(Op::End);
    return c;
}

struct TResult {
    bool defined;
    Extended value;
};

inline TResult RunCode(const TCompiledCode& c, Extended x, const TEvalDomain& domain = {})
{
    bool defined = true;
    const Extended v = EvaluateCode(c, domain, defined, x);
    return {defined, v};
}

// The same evaluation without the double road.
inline TResult RunExtended(const TCompiledCode& c, Extended x, const TEvalDomain& domain = {})
{
    bool defined = true;
    const Extended v = EvaluateCodeExtended(c, domain, defined, x);
    return {defined, v};
}
