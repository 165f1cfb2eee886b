// Evaluates a fixed set of formulas over 1,000,000 points with the interpreter (through
// EvaluateFunction with Extended argument and result, through EvaluateFunctionDouble as
// callers working in double use it, and through the batch entry with all the points at
// once), with muparser and with native C++, and prints
// ns per evaluation and the ratios to muparser.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <muParser.h>

#include <QString>

#include "formula/functie.h"
#include "formula/parser.h"

namespace {

constexpr int PointCount = 1000000;

struct TFormula {
    std::string text;   // as typed in the program
    std::string muText; // the same formula in muparser's syntax
    double from, to;    // the points
    double (*native)(double);
};

// The formula as the program holds it: compiled with x as its variable.
std::unique_ptr<tfunctie> Compile(const TFormula& f)
{
    const QString text = QString::fromStdString(f.text);
    std::unique_ptr<tfunctie> function = tfunctie::CreateFromText(text);
    TCompileNames names;
    names.Horizontal = QStringLiteral("x");
    TCompileOutput out = CompileFormula(text, names);
    if (!out.Ok) {
        std::fprintf(stderr, "%s does not compile: %s\n", f.text.c_str(), out.Message.toUtf8().constData());
        return nullptr;
    }
    function->Compiled = out.Code;
    return function;
}

const std::vector<TFormula>& Formulas()
{
    static const std::vector<TFormula> formulas = {
        {"sin(x)*x^2+3x-1/(x+2)", "sin(x)*x^2+3*x-1/(x+2)", -1.5, 8.5,
            [](double x) { return std::sin(x) * x * x + 3 * x - 1 / (x + 2); }},
        {"sqrt(x^2+1)", "sqrt(x^2+1)", -5, 5, [](double x) { return std::sqrt(x * x + 1); }},
        {"if(x<0;-x;x)", "x<0 ? -x : x", -5, 5, [](double x) { return x < 0 ? -x : x; }},
        {"ln(x)+e^x", "ln(x)+exp(x)", 0.01, 10, [](double x) { return std::log(x) + std::exp(x); }},
        {"2x^3-3x^2+x-5", "2*x^3-3*x^2+x-5", -5, 5, [](double x) { return 2 * x * x * x - 3 * x * x + x - 5; }},
        {"min(x;2;3)", "min(x,2,3)", -5, 5, [](double x) { return std::min(x, std::min(2.0, 3.0)); }},
        // Not a formula of the set: the cost of one call with its Extended argument and result.
        {"x", "x", -5, 5, [](double x) { return x; }},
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
    const std::unique_ptr<tfunctie> function = Compile(*f);
    const std::vector<double> xs = Points(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : xs) {
            bool defined;
            sum += static_cast<double>(EvaluateFunction(*function, defined, x));
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerEvaluation(state);
}

void InterpreterDouble(benchmark::State& state, const TFormula* f)
{
    const std::unique_ptr<tfunctie> function = Compile(*f);
    const std::vector<double> xs = Points(*f);
    for (auto _ : state) {
        double sum = 0;
        for (double x : xs) {
            bool defined;
            sum += EvaluateFunctionDouble(*function, defined, x);
        }
        benchmark::DoNotOptimize(sum);
    }
    SetPerEvaluation(state);
}

// The points a few thousand at a time, as a plot or a grid hands them over.
void InterpreterBatch(benchmark::State& state, const TFormula* f)
{
    constexpr int Chunk = 4096;
    const std::unique_ptr<tfunctie> function = Compile(*f);
    const std::vector<double> xs = Points(*f);
    double ys[Chunk];
    bool defined[Chunk];
    // The values stay in the chunk: a serial sum over it afterwards would add a chain of
    // additions that the other runs overlap with their calls.
    for (auto _ : state) {
        for (int from = 0; from < PointCount; from += Chunk) {
            const int n = std::min(Chunk, PointCount - from);
            EvaluateFunctionBatch(*function, xs.data() + from, ys, defined, n);
            benchmark::DoNotOptimize(ys);
            benchmark::ClobberMemory();
        }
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
    const std::unique_ptr<tfunctie> function = Compile(f);
    if (!function)
        return false;
    mu::Parser parser;
    double x = 0;
    parser.DefineVar("x", &x);
    parser.SetExpr(f.muText);
    for (int i = 0; i < 1000; ++i) {
        x = f.from + (f.to - f.from) * (i + 0.5) / 1000;
        bool defined;
        const double ours = static_cast<double>(EvaluateFunction(*function, defined, x));
        bool doubleDefined, batchDefined;
        const double oursDouble = EvaluateFunctionDouble(*function, doubleDefined, x);
        double oursBatch;
        EvaluateFunctionBatch(*function, &x, &oursBatch, &batchDefined, 1);
        if (doubleDefined != defined || oursDouble != ours || batchDefined != defined || oursBatch != ours) {
            std::fprintf(stderr, "%s: the double or batch entry differs at %g: %.17g against %.17g\n", f.text.c_str(), x,
                oursDouble, ours);
            return false;
        }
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

// Keeps ns per evaluation of every run for the summary; with repetitions, the median
// (the figure that a shared machine disturbs least).
class TSummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerEval;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto it = run.counters.find("ns/eval");
            if (it != run.counters.end())
                nsPerEval[run.run_name.str()] = it->second.value * 1e9;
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
        benchmark::RegisterBenchmark(("interpreter-double/" + f.text).c_str(), InterpreterDouble, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("interpreter-batch/" + f.text).c_str(), InterpreterBatch, &f)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("muparser/" + f.text).c_str(), MuParser, &f)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("native/" + f.text).c_str(), Native, &f)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    TSummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\n%-26s %12s %12s %12s %12s %10s %10s %10s %12s %10s\n", "formula", "interpreter", "double entry",
        "batch", "muparser", "native", "interp/mu", "double/mu", "batch/native", "batch/mu");
    for (const TFormula& f : Formulas()) {
        const double ours = reporter.nsPerEval["interpreter/" + f.text];
        const double oursDouble = reporter.nsPerEval["interpreter-double/" + f.text];
        const double batch = reporter.nsPerEval["interpreter-batch/" + f.text];
        const double mu = reporter.nsPerEval["muparser/" + f.text];
        const double native = reporter.nsPerEval["native/" + f.text];
        if (ours == 0 || oursDouble == 0 || batch == 0 || mu == 0 || native == 0)
            continue;
        std::printf("%-26s %9.2f ns %9.2f ns %9.2f ns %9.2f ns %7.2f ns %9.2fx %9.2fx %11.2fx %9.2fx\n", f.text.c_str(),
            ours, oursDouble, batch, mu, native, ours / mu, oursDouble / mu, batch / native, batch / mu);
    }
    benchmark::Shutdown();
    return 0;
}
