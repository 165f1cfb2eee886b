#pragma once
// The program globals, set up once for all the runs of a fuzz target.
#include "formula/globals.h"

inline void InitGlobalsOnce()
{
    static const bool ready = [] {
        InitProgramGlobals();
        return true;
    }();
    (void)ready;
}
