// Code and constants can come from a damaged file: every malformed program must give
// undefined, never a crash, a read outside the tables or an endless run.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "formula/funtab.h"
#include "tests/formula/interp_asm.h"

// A name-table entry whose callback runs a bare code table: the tests need no
// defined-function object, so the callback data carries the code itself.
Extended RunEntryCode(bool& defined, tfunctie* data, Extended x)
{
    // The pointer is cast back to what SetCode stored and is never used as a tfunctie. The
    // caller's defined flag is handed straight on, so a callee that turns undefined is seen by the
    // calling program.
    return EvaluateCode(*reinterpret_cast<const TCompiledCode*>(data), TEvalDomain{}, defined, x);
}

// The entry keeps only the address of the code, so the code must outlive it and stay in place. The
// code's contents may still be replaced after the entry was made.
struct TestEntry : TFunDesc {
    explicit TestEntry(const TCompiledCode* code = nullptr) { SetCode(code); }
    void SetCode(const TCompiledCode* code)
    {
        Code = DefinedFunctionCode;
        Callback = RunEntryCode;
        CallbackData = reinterpret_cast<tfunctie*>(const_cast<TCompiledCode*>(code));
    }
};

namespace {

// Slot 0 is never a usable constant, so the default count is one less than the table size: {0, 7}
// gives 1. Passing a count explicitly makes it disagree with the table, as in a damaged file.
TCompiledCode Bytes(std::vector<std::uint8_t> code, tgetalarray constants = {0}, int count = -1)
{
    TCompiledCode c;
    c.Code = std::move(code);
    c.Constants = std::move(constants);
    c.ConstantCount = count >= 0 ? count : static_cast<int>(c.Constants.size()) - 1;
    return c;
}

// Checks both signals of failure, since a caller may look at the flag or at the value. The default
// x = 1 is harmless, so a failure comes from the code and not from the argument.
void ExpectUndefined(const TCompiledCode& c, const char* what, Extended x = 1)
{
    const TResult r = RunCode(c, x);
    EXPECT_FALSE(r.defined) << what;
    EXPECT_EQ(r.value, NoValue) << what;
}

TEST(InterpreterBounds, ConstantSlotsAgainstTheCount)
{
    // Slot 5 exists in the table, but the count says that only slots 1 and 2 are used.
    ExpectUndefined(Bytes({5, 0}, {0, 1, 2, 3, 4, 5, 6}, 2), "slot above ConstantCount");
    // Here the count allows slot 3 while the table ends at slot 1, so neither limit is enough
    // alone. The next line shows that an inflated count does no harm to a slot that does exist.
    ExpectUndefined(Bytes({3, 0}, {0, 1}, 10), "ConstantCount above the table size");
    EXPECT_EQ(RunCode(Bytes({1, 0}, {0, 7}, 10), 0).value, 7);
    ExpectUndefined(Bytes({1, 0}, {}, 0), "no table at all");
    ExpectUndefined(Bytes({1, 0}, {0, std::numeric_limits<Extended>::infinity()}), "infinite constant");
    ExpectUndefined(Bytes({1, 0}, {0, std::numeric_limits<Extended>::quiet_NaN()}), "NaN constant");
    // A comparison yields an ordinary truth value, which could hide the NaN from a check on the
    // final result alone.
    ExpectUndefined(Bytes({1, 1, 164, 0}, {0, std::numeric_limits<Extended>::quiet_NaN()}),
        "NaN constant in a comparison");
}

TEST(InterpreterBounds, JumpsAndInlineCodeStayInside)
{
    // x is 0 because this jump is taken only on zero; with the default 1 the bad offset would
    // never be followed.
    ExpectUndefined(Bytes({100, 170, 200, 100, 0}), "conditional jump past the end", 0);
    ExpectUndefined(Bytes({171, 50, 0}), "jump past the end");
    ExpectUndefined(Bytes({100, 171}), "jump without its offset byte");
    ExpectUndefined(Bytes({100, 170}), "conditional jump without its offset byte");
    ExpectUndefined(Bytes({170, 0, 100, 0}), "conditional jump on an empty stack");
    // A jump landing exactly on the end of the code ends it normally.
    EXPECT_EQ(RunCode(Bytes({100, 171, 1}), 3).value, 3);
    // d = 0 lands on the offset byte itself, which is then run as an opcode (here the NUL).
    EXPECT_EQ(RunCode(Bytes({100, 171, 0, 158, 0}), 3).value, 3);

    // The length byte at index 6 counts from itself to the closing opcode: 6 + 2 = 8, where the
    // second 179 stands. The inline code between them is the single x. The cases below each damage
    // one part of this valid program.
    const std::vector<std::uint8_t> okArea = {1, 2, 181, 3, 181, 179, 2, 100, 179, 0};
    const tgetalarray k = {0, 0, 1, 0.25L};
    EXPECT_TRUE(RunCode(Bytes(okArea, k), 0).defined);
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179, 40, 100, 179, 0}, k), "inline length past the end");
    // A length of 0 would make the length byte its own closing opcode.
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179, 0, 100, 179, 0}, k), "inline length 0");
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179, 1, 179, 0}, k), "empty inline code");
    // The inline code must be closed by the same opcode that opened it; 178 does not close 179.
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179, 2, 100, 178, 0}, k), "wrong closing opcode");
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179}, k), "area without its length byte");
    ExpectUndefined(Bytes({2, 3, 179, 2, 100, 179, 0}, k), "area with two operands");
    // The jump's offset byte is at index 8, so its target is 17, beyond the closing opcode at
    // index 10.
    ExpectUndefined(Bytes({1, 2, 181, 3, 181, 179, 4, 171, 9, 100, 179, 0}, k), "jump out of the inline code");
    ExpectUndefined(Bytes({100, 178, 2, 100, 178, 0}, k), "grad with one operand");
}

TEST(InterpreterBounds, StackUnderflowForEveryArity)
{
    const std::uint8_t binary[] = {128, 129, 130, 131, 132, 159, 162, 164, 165, 166, 167, 172, 173, 174, 182, 184,
        187, 190, 200, 201};
    for (std::uint8_t op : binary)
        ExpectUndefined(Bytes({100, op, 0}), "binary operator with one value");
    const std::uint8_t unary[] = {32 + 1, 64, 135, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 146, 147, 148,
        149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 168, 177, 186, 189, 203};
    for (std::uint8_t op : unary)
        ExpectUndefined(Bytes({op, 0}), "unary operator on an empty stack");
    const std::uint8_t ternary[] = {176, 183, 188};
    for (std::uint8_t op : ternary)
        ExpectUndefined(Bytes({100, 100, op, 0}), "ternary operator with two values");
    // Each separator announces one more value, so three of them make min expect four values where
    // only one was pushed.
    ExpectUndefined(Bytes({100, 181, 181, 181, 133, 0}), "min with more separators than values");
    ExpectUndefined(Bytes({0}), "empty code leaves no value");
    ExpectUndefined(Bytes({181, 161, 0}), "no-ops leave no value");
    EXPECT_EQ(RunCode(Bytes({100}), 4).value, 4) << "code without its NUL ends at its length";
}

TEST(InterpreterBounds, StackHoldsExactly125Values)
{
    // All n pushes come before the n - 1 additions, so the stack reaches exactly n values and then
    // shrinks to one. With x = 2 and n = 125 the sum is 250.
    auto pushes = [](int n) {
        std::vector<std::uint8_t> code(static_cast<std::size_t>(n), 100);
        code.insert(code.end(), static_cast<std::size_t>(n - 1), 129);
        code.push_back(0);
        return Bytes(code);
    };
    EXPECT_EQ(RunCode(pushes(125), 2).value, 250);
    ExpectUndefined(pushes(126), "126 values on the stack");
}

TEST(InterpreterBounds, TableScanStopsAtTheUsedSlots)
{
    const std::vector<std::uint8_t> code = TCompiledCode::TableFunctionCode();
    // The slots hold the points (1, 2) and (3, 6). At x = 10 the scan passes both and finds no
    // NoValue to end it, so only the used slots can stop it.
    ExpectUndefined(Bytes(code, {0, 1, 2, 3, 6}), "no terminating x", 10);
    ExpectUndefined(Bytes(code, {0, 1, 2, 3, 6}, 99), "a count beyond the table", 10);
    // x = 3 matches the last slot exactly, but reading its y would go one slot too far.
    ExpectUndefined(Bytes(code, {0, 1, 2, 3}), "last point without its y", 3);
    ExpectUndefined(Bytes(code, {0}, 0), "empty table", 1);
    // Between (1, 2) and (3, 6) the value is 2 + 1.5 / 2 * 4 = 5.
    EXPECT_EQ(RunCode(Bytes(code, {0, 1, 2, 3, 6, NoValue}), 2.5L).value, 5);
}

TEST(InterpreterCalls, UserFunctionsAndTheirDepth)
{
    // f(x) = 2x; g(x) = f(x) + 1 through reference slot 2.
    TCompiledCode f = Assemble({K{2}, Op::X, Op::Times});
    TestEntry fEntry(&f);
    // Opcode 32 + n calls through slot n. At x = 1 the call gives 2 and the constant in slot 1
    // adds 1.
    TCompiledCode g = Bytes({100, 32 + 2, 1, 129, 0}, {0, 1, 0});
    g.SetReference(2, &fEntry);
    EXPECT_EQ(RunCode(g, 1).value, 3);
    EXPECT_EQ(g.Constants[2], 0) << "a reference slot holds no address";

    // ln(x) + f(x): undefined at -1 also after the call.
    TCompiledCode h = Bytes({100, 149, 100, 32 + 1, 129, 0}, {0, 0});
    // f(-1) itself is defined, so this fails if a successful call sets the flag back to true after
    // ln has cleared it.
    h.SetReference(1, &fEntry);
    EXPECT_FALSE(RunCode(h, -1).defined);
    EXPECT_TRUE(RunCode(h, 1).defined);

    ExpectUndefined(Bytes({100, 32, 0}, {0, 0}), "call through slot 0");
    ExpectUndefined(Bytes({100, 33, 0}, {0, 0}), "call slot without a reference");
    TFunDesc noCallback;
    TCompiledCode callsNothing = Bytes({100, 33, 0}, {0, 0});
    callsNothing.SetReference(1, &noCallback);
    ExpectUndefined(callsNothing, "entry without a callback");
    TCompiledCode beyond = Bytes({100, 32 + 3, 0}, {0, 0});
    // The reference exists here, but the table has one used slot, so the count must still forbid
    // the call.
    beyond.SetReference(3, &fEntry);
    ExpectUndefined(beyond, "call slot above ConstantCount");

    // Undefined inside the callee is undefined outside.
    TCompiledCode lnf = Assemble({Op::X, Op::Ln});
    TestEntry lnEntry(&lnf);
    TCompiledCode callsLn = Bytes({100, 33, 0}, {0, 0});
    callsLn.SetReference(1, &lnEntry);
    ExpectUndefined(callsLn, "callee undefined", -2);
}

TEST(InterpreterCalls, CirclesEndAtTheDepthLimit)
{
    TCompiledCode self = Bytes({100, 33, 0}, {0, 0});
    TestEntry selfEntry(&self);
    // The entry needs the address of the code and the code needs the entry, so the circle can only
    // be closed after both exist.
    self.SetReference(1, &selfEntry);
    ExpectUndefined(self, "f calls f");

    TCompiledCode a = Bytes({100, 33, 0}, {0, 0});
    TCompiledCode b = Bytes({100, 33, 0}, {0, 0});
    TestEntry aEntry(&a), bEntry(&b);
    a.SetReference(1, &bEntry);
    b.SetReference(1, &aEntry);
    ExpectUndefined(a, "f calls g calls f");

    // f(x) = if(x<1; 1; f(x-1) + f(x-1)): 2^x calls, bounded by the work budget.
    TCompiledCode twice = Bytes({100, 1, 165, 170, 4, 2, 171, 10, 100, 3, 128, 37, 100, 4, 128, 37, 129, 0},
        {0, 1, 1, 1, 1, 0});
    // At x >= 1 the conditional jump goes from index 4 to 4 + 4 = 8, the start of the sum.
    // Otherwise slot 2 gives 1 and the jump at index 6 goes to 7 + 10 = 17, the end. Opcode 37
    // calls through slot 5.
    TestEntry twiceEntry(&twice);
    twice.SetReference(5, &twiceEntry);
    EXPECT_EQ(RunCode(twice, 10).value, 1024);
    // The recursion is only about 30 levels deep; it is the number of calls that explodes.
    ExpectUndefined(twice, "2^30 calls", 30);

    // A chain well below the limit runs: each link adds 1.
    std::vector<TCompiledCode> chain(20);
    std::vector<TestEntry> entries(20);
    chain[0] = Assemble({Op::X});
    // Both vectors have their final size already, so these addresses remain valid while the loop
    // below fills in the codes.
    for (std::size_t i = 0; i < chain.size(); ++i)
        entries[i].SetCode(&chain[i]);
    for (std::size_t i = 1; i < chain.size(); ++i) {
        chain[i] = Bytes({100, 32 + 2, 1, 129, 0}, {0, 1, 0});
        chain[i].SetReference(2, &entries[i - 1]);
    }
    // Code 0 returns x = 0 and the 19 links above it add 1 each.
    EXPECT_EQ(RunCode(chain.back(), 0).value, 19);
}

TEST(InterpreterBounds, ArgumentOutsideTheNumbers)
{
    // The program returns x unchanged, so no operator can be what rejects the argument.
    const TCompiledCode c = Assemble({Op::X});
    ExpectUndefined(c, "NaN argument", std::numeric_limits<Extended>::quiet_NaN());
    ExpectUndefined(c, "infinite argument", std::numeric_limits<Extended>::infinity());
}

// Random programs over every opcode: the answer is a finite value within the limit or
// NoValue, and the sanitizer build sees no bad access.
TEST(InterpreterBounds, RandomProgramsEndSafely)
{
    // A fixed seed makes each run repeat the same programs, so a failure can be reproduced.
    std::mt19937 random(20240611);
    const Extended specials[] = {0, 1, -1, 0.5L, 1e300L, -1e4000L, 1e-4000L, NoValue,
        std::numeric_limits<Extended>::infinity(), std::numeric_limits<Extended>::quiet_NaN()};
    // This table is shared by the whole process: it is filled so that random opcodes can find a
    // sequence, and emptied again at the end of the test.
    SequenceTables.assign(1, tsysteem());
    SequenceTables[0].High = 10;
    for (int round = 0; round < 20000; ++round) {
        TCompiledCode c;
        const int length = 1 + static_cast<int>(random() % 40);
        // A quarter of the bytes is drawn from 100 to 104, where 100 pushes x; purely random bytes
        // would more often run out of operands early.
        for (int i = 0; i < length; ++i)
            c.Code.push_back(static_cast<std::uint8_t>(random() % 4 == 0 ? 100 + random() % 5 : random() % 256));
        const int slotCount = static_cast<int>(random() % 40);
        c.Constants.push_back(0);
        for (int i = 0; i < slotCount; ++i)
            c.Constants.push_back(random() % 3 == 0 ? specials[random() % 10]
                                                    : static_cast<Extended>(static_cast<int>(random() % 21) - 10));
        // Drawn independently of the table size, so the count is sometimes too low and sometimes
        // too high.
        c.ConstantCount = static_cast<int>(random() % 45);
        // The remainder is unsigned, so it is converted before 3 is subtracted; otherwise 0 - 3
        // would wrap round. The index stops at 8 to leave out infinity and NaN.
        const Extended x = random() % 5 == 0 ? specials[random() % 8] : static_cast<Extended>(random() % 7) - 3;
        const TResult r = RunCode(c, x);
        if (r.defined)
            EXPECT_TRUE(std::isfinite(r.value));
        else
            EXPECT_EQ(r.value, NoValue);
    }
    SequenceTables.clear();
}

} // namespace
