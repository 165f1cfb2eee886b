#pragma once
// A profile of the test's own made current for its scope; the one current before
// comes back when the scope ends. Fixtures derive from it and set what they need.
#include "formula/globals.h"
#include "formula/profile.h"

class TProfileScope {
public:
    TProfileScope() : saved_(CurrentProfile) { CurrentProfile = &profile; }
    ~TProfileScope() { CurrentProfile = saved_; }
    TProfileScope(const TProfileScope&) = delete;
    TProfileScope& operator=(const TProfileScope&) = delete;

    tinstelobject profile;

private:
    tinstelobject* saved_;
};
