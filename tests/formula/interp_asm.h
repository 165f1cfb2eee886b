#pragma once
// Hand assembly of byte code for the interpreter tests: numbers become constant slots
// (one new slot each, as the code generator does), opcodes are written as they are,
// Raw bytes are written unchecked and Inline wraps a sub-formula for grad and area.
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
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

// A random program of up to 30 opcodes over those the double run knows (with jumps,
// separators and constants that double cannot hold), as damaged files could bring them;
// the opcode bytes also go into `bytes` as text for the failure message.
inline TCompiledCode RandomProgram(std::mt19937& random, std::string& bytes)
{
    static const std::uint8_t ops[] = {Op::X, Op::X, Op::E, Op::Pi, Op::Minus, Op::Plus, Op::Times, Op::Divide,
        Op::Power, Op::RationalPower, Op::Min, Op::Max, Op::Separator, Op::Separator, Op::Sin, Op::Sqrt, Op::Ln,
        Op::Exp, Op::Negate, Op::Sqr, Op::Abs, Op::Less, Op::Equal, Op::And, Op::Not, Op::UnaryPlus, Op::Table,
        Op::Third, Op::JumpIfZero, Op::Jump, Op::End, Op::Arctan, Op::Tanh, Op::Divide2, 34};
    static const Extended specials[] = {0, 1, -1, 2, 0.5L, 1e300L, 1e-300L, 1e4000L, -1e-4000L, NoValue};
    TCompiledCode c;
    std::vector<std::uint8_t> code;
    const int length = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < length; ++i) {
        if (random() % 3 == 0) {
            code.push_back(static_cast<std::uint8_t>(1 + random() % 6));
        } else {
            const std::uint8_t op = ops[random() % std::size(ops)];
            code.push_back(op);
            if (op == Op::JumpIfZero || op == Op::Jump)
                code.push_back(static_cast<std::uint8_t>(random() % 8));
        }
    }
    code.push_back(Op::End);
    bytes.clear();
    for (std::uint8_t b : code)
        bytes += std::to_string(b) + " ";
    c.Code = code;
    tgetalarray constants{0};
    for (int i = 0; i < 6; ++i)
        constants.push_back(random() % 3 == 0 ? specials[random() % std::size(specials)]
                                              : static_cast<Extended>(static_cast<int>(random() % 9) - 4));
    c.Constants = constants;
    c.ConstantCount = static_cast<int>(random() % 7);
    return c;
}
