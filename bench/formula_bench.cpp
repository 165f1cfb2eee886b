// Evaluates a fixed set of formulas over 1,000,000 points with the interpreter, with
// muparser and with native C++, and prints ns per evaluation and the ratio to muparser.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <muParser.h>

#include "formula/bytecode.h"
#include "formula/interpreter.h"

namespace {

constexpr int PointCount = 1000000;

// Byte code as the code generator lays it out: numbers take a slot each in order.
struct TAssembler {
    TCompiledCode code;
    TAssembler() { code.Constants.push_back(0); }
    TAssembler& k(Extended v)
    {
        code.Constants.push_back(v);
        code.ConstantCount = static_cast<std::int32_t>(code.Constants.size()) - 1;
        code.Code.push_back(static_cast<std::uint8_t>(code.ConstantCount));
        return *this;
    }
    TAssembler& op(std::initializer_list<std::uint8_t> ops)
    {
        code.Code.insert(code.Code.end(), ops);
        return *this;
    }
    TCompiledCode done()
    {
        code.Code.push_back(Op::End);
        return code;
    }
};

struct TFormula {
    std::string text;      // as typed in the program
    std::string muText;    // the same formula in muparser's syntax
    double from, to;       // the points
    std::function<TCompiledCode()> assemble;
    double (*native)(double);
};

const std::vector<TFormula>& Formulas()
{
    using namespace Op;
    static const std::vector<TFormula> formulas = {
        {"sin(x)*x^2+3x-1/(x+2)", "sin(x)*x^2+3*x-1/(x+2)", -1.5, 8.5,
            [] {
                TAssembler a;
                a.op({X, Sin, X}).k(1).k(2).op({RationalPower, Times}).k(3).op({X, Times, Plus}).k(1).op({X}).k(2);
                return a.op({Plus, Divide, Minus}).done();
            },
            [](double x) { return std::sin(x) * x * x + 3 * x - 1 / (x + 2); }},
        {"sqrt(x^2+1)", "sqrt(x^2+1)", -5, 5,
            [] {
                TAssembler a;
                a.op({X}).k(1).k(2).op({RationalPower}).k(1);
                return a.op({Plus, Sqrt}).done();
            },
            [](double x) { return std::sqrt(x * x + 1); }},
        {"if(x<0;-x;x)", "x<0 ? -x : x", -5, 5,
            [] {
                TAssembler a;
                a.op({X}).k(0);
                return a.op({Less, JumpIfZero, 5, X, Negate, Jump, 2, X}).done();
            },
            [](double x) { return x < 0 ? -x : x; }},
        {"ln(x)+e^x", "ln(x)+exp(x)", 0.01, 10,
            [] {
                TAssembler a;
                return a.op({X, Ln, E, X, Power, Plus}).done();
            },
            [](double x) { return std::log(x) + std::exp(x); }},
        {"2x^3-3x^2+x-5", "2*x^3-3*x^2+x-5", -5, 5,
            [] {
                TAssembler a;
                a.k(2).op({X}).k(1).k(3).op({RationalPower, Times}).k(3).op({X}).k(1).k(2);
                a.op({RationalPower, Times, Minus, X, Plus}).k(5);
                return a.op({Minus}).done();
            },
            [](double x) { return 2 * x * x * x - 3 * x * x + x - 5; }},
        {"min(x;2;3)", "min(x,2,3)", -5, 5,
            [] {
                TAssembler a;
                a.op({X}).k(2).k(3);
                return a.op({Separator, Separator, Min}).done();
            },
            [](double x) { return std::min(x, std::min(2.0, 3.0)); }},
    };
    return formulas;
}

std::vector<double> Points(const TFormula& f)
{
    std::vector<double> xs(PointCount);
    for (int i = 0; i < PointCount; ++i)
        xs[static_cast<std::size_t>(i)] = f.from + (f.to - f.from) * (i + 0.5) / PointCount;
    return xs;
}

void SetPerEvaluation(benchmark::State& state)
{
    state.counters["ns/eval"] = benchmark::Counter(static_cast<double>(state.iterations()) * PointCount,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Interpreter(benchmark::State& state, const TFormula* f)
{
    const TCompiledCode code = f->assemble();
    const TEvalDomain domain;
    const std::vector<double> xs = Points(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : xs) {
            bool defined;
            sum += static_cast<double>(EvaluateCode(code, domain, defined, x));
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerEvaluation(state);
}

void MuParser(benchmark::State& state, const TFormula* f)
{
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(f->muText);
    const std::vector<double> xs = Points(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double v : xs) {
            x = v;
            sum += parser.Eval();
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerEvaluation(state);
}

void Native(benchmark::State& state, const TFormula* f)
{
    const std::vector<double> xs = Points(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : xs)
            sum += f->native(x);
        benchmark::DoNotOptimize(sum);
    }
    SetPerEvaluation(state);
}

// The three must agree before their speeds mean anything.
bool SameResults(const TFormula& f)
{
    const TCompiledCode code = f.assemble();
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(f.muText);
    for (int i = 0; i < 1000; ++i) {
        x = f.from + (f.to - f.from) * (i + 0.5) / 1000;
        bool defined;
        const double ours = static_cast<double>(EvaluateCode(code, TEvalDomain{}, defined, x));
        const double native = f.native(x), mu = parser.Eval();
        const double tol = 1e-12 * std::max(1.0, std::fabs(native));
        if (!defined || std::fabs(ours - native) > tol || std::fabs(mu - native) > tol) {
            std::fprintf(stderr, "%s differs at %g: interpreter %.17g, muparser %.17g, native %.17g\n", f.text.c_str(),
                x, ours, mu, native);
            return false;
        }
    }
    return true;
}

// Keeps ns per evaluation of every run for the summary.
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerEval;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("ns/eval");
            if (it != run.counters.end())
                nsPerEval[run.benchmark_name()] = it->second.value * 1e9;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    for (const TFormula& f : Formulas()) {
        if (!SameResults(f))
            return 1;
        benchmark::RegisterBenchmark(("interpreter/" + f.text).c_str(), Interpreter, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("muparser/" + f.text).c_str(), MuParser, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("native/" + f.text).c_str(), Native, &f)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-26s %14s %12s %10s %18s\n", "formula", "interpreter", "muparser", "native", "interp/muparser");
    for (const TFormula& f : Formulas()) {
        const double ours = reporter.nsPerEval["interpreter/" + f.text];
        const double mu = reporter.nsPerEval["muparser/" + f.text];
        const double native = reporter.nsPerEval["native/" + f.text];
        if (ours == 0 || mu == 0)
            continue;
        std::printf("%-26s %11.2f ns %9.2f ns %7.2f ns %17.2fx\n", f.text.c_str(), ours, mu, native, ours / mu);
    }
    benchmark::Shutdown();
    return 0;
}
