#pragma once

// <regex> for tests. GCC 12 warns, wrongly, that its automaton states may be used
// uninitialised when they are built with the sanitizers; the warning is silenced for this
// header alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop
