// Evaluates one formula a given number of times, for instruction counts under
// valgrind --tool=callgrind (they do not depend on the load of a shared machine).
// The cost of one evaluation is the difference of two counts divided by the
// difference of the evaluation counts.
//
// Usage: formula_count formula count [double|extended|muparser] [from to [muparser text]]
// A formula "horner:N" is the polynomial of degree N in Horner's form with the
// coefficients 1, 2 and 3, assembled directly (typed formulas are too short for it).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <muParser.h>

#include <QString>

#include "formula/functie.h"
#include "formula/globals.h"
#include "formula/parser.h"

namespace {

[[gnu::noinline]] TCompiledCode Horner(int degree)
{
    std::vector<std::uint8_t> code = {Op::X};
    for (int k = 1; k < degree; ++k)
        code.insert(code.end(), {static_cast<std::uint8_t>(1 + k % 3), k % 2 ? Op::Plus : Op::Minus, Op::X, Op::Times});
    code.insert(code.end(), {1, Op::Plus, Op::End});
    TCompiledCode c;
    c.Code = code;
    c.Constants = tgetalarray{0, 1, 2, 3};
    c.ConstantCount = 3;
    return c;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: formula_count formula count [double|extended] [from to]\n");
        return 2;
    }
    InitProgramGlobals();
    const QString text = QString::fromUtf8(argv[1]);
    const long count = std::atol(argv[2]);
    const bool inDouble = argc < 4 || std::strcmp(argv[3], "extended") != 0;
    const double from = argc > 5 ? std::atof(argv[4]) : -5, to = argc > 5 ? std::atof(argv[5]) : 5;
    if (argc > 3 && std::strcmp(argv[3], "muparser") == 0) {
        mu::Parser parser;
        double x = 0;
        parser.DefineVar("x", &x);
        parser.SetExpr(argc > 6 ? argv[6] : argv[1]);
        double sum = 0;
        for (long i = 0; i < count; ++i) {
            x = from + (to - from) * (static_cast<double>(i) + 0.5) / static_cast<double>(count);
            sum += parser.Eval();
        }
        std::printf("%.17g\n", sum);
        return 0;
    }
    std::unique_ptr<tfunctie> f = tfunctie::CreateFromText(text);
    if (text.startsWith(QStringLiteral("horner:"))) {
        f->Compiled = Horner(text.mid(7).toInt());
    } else {
        TCompileNames names;
        names.Horizontal = QStringLiteral("x");
        TCompileOutput out = CompileFormula(text, names);
        if (!out.Ok) {
            std::fprintf(stderr, "does not compile: %s\n", argv[1]);
            return 1;
        }
        f->Compiled = out.Code;
    }
    if (std::getenv("FORMULA_COUNT_CODE")) { // the byte code, to see what is counted
        for (std::uint8_t op : f->Compiled.Code)
            std::fprintf(stderr, "%d ", op);
        std::fprintf(stderr, "\n");
    }
    double sum = 0;
    for (long i = 0; i < count; ++i) {
        const double x = from + (to - from) * (static_cast<double>(i) + 0.5) / static_cast<double>(count);
        bool defined;
        sum += inDouble ? EvaluateFunctionDouble(*f, defined, x)
                        : static_cast<double>(EvaluateFunction(*f, defined, x));
    }
    std::printf("%.17g\n", sum);
    return 0;
}
