#pragma once

#include <cstdio>
#include <cstdlib>

namespace ampdesk::fuzz {

// A property the fuzzed code must keep; a broken one is a finding like a
// crash, so it stops the run with a report.
inline void require(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz property broken: %s\n", what);
    std::abort();
}

}  // namespace ampdesk::fuzz
