#pragma once
// Many values of one formula at abscissas known in advance, gathered in the order a loop
// would visit them and evaluated together: the values and defined flags are exactly what
// one EvaluateFunction call at each abscissa gives, at a fraction of the cost.
#include <cstring>
#include <memory>
#include <vector>

#include "formula/extended.h"

class tfunctie;

// Whether a and b are the very same Extended, to the last bit: the test of whether an
// abscissa is one a batch was gathered for.
inline bool SameBits(Extended a, Extended b)
{
    return std::memcmp(&a, &b, 10) == 0;
}

class TSampleBatch {
public:
    // A loop gathers this many abscissas, evaluates them and goes on with the next lot,
    // so a picture of 100,000 steps keeps its buffers small.
    static constexpr int Chunk = 1024;

    void Clear() { x_.clear(); }
    void Add(Extended x) { x_.push_back(x); }
    int Size() const { return static_cast<int>(x_.size()); }
    bool Full() const { return Size() >= Chunk; }
    // The values of f at every abscissa added since Clear.
    void Evaluate(const tfunctie& f);
    Extended X(int i) const { return x_[static_cast<size_t>(i)]; }
    Extended Y(int i) const { return y_[static_cast<size_t>(i)]; }
    bool Defined(int i) const { return defined_[static_cast<size_t>(i)]; }

private:
    std::vector<Extended> x_, y_;
    std::unique_ptr<bool[]> defined_;
    size_t capacity_ = 0;
};
