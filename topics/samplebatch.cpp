/*
 * Evaluates the gathered abscissas in one call, reallocating the flag array only when a batch
 * outgrows it.
 */
#include "topics/samplebatch.h"

#include "formula/functie.h"

void TSampleBatch::Evaluate(const tfunctie& f)
{
    const size_t n = x_.size();
    y_.resize(n);
    if (n > capacity_) {
        defined_.reset(new bool[n]);
        capacity_ = n;
    }
    EvaluateFunctionBatch(f, x_.data(), y_.data(), defined_.get(), static_cast<int>(n));
}
