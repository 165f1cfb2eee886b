#pragma once
// Formulas whose batch values must equal their one-by-one values: undefined points,
// domain limits that are no doubles, and values that leave the double range on the way.
#include <memory>
#include <vector>

#include <QString>

#include "compiledformula.h"
#include "formula/functie.h"
#include "topics/samplebatch.h"

struct TSampleCase {
    const char* text;
    Extended from = -NoValue, to = NoValue; // the domain
};

inline const std::vector<TSampleCase>& SampleCases()
{
    static const std::vector<TSampleCase> cases{
        {"sin(x)*x^2+3x-1/(x+2)"},
        {"sqrt(x)+1/x"},
        {"ln(x)+e^x"},
        {"if(x<0;-x;x^2)"},
        {"e^(800x)/e^(800x-1)"},  // beyond the double range and back
        {"e^(-800x)*e^(800x+1)"}, // below it and back
        {"e^(30x)"},              // above the value limit
        {"x^2", -0.3L, 0.7L},
        {"x"},
    };
    return cases;
}

inline std::unique_ptr<tfunctie> SampleFormula(const TSampleCase& c)
{
    auto f = CompiledFormula(QString::fromLatin1(c.text));
    f->DomainFrom = c.from;
    f->DomainTo = c.to;
    return f;
}

