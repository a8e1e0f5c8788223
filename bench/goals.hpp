#pragma once

// The performance goals, each with its measured figure, printed as one table when the
// benchmark program ends. Benchmarks record what they measured; a goal no run measured
// is left out.

#include <string>

namespace bench {

// `figure` and `goal` are as shown; `met` decides the verdict. `before` is the figure this
// measure had before the last round of work on it, shown beside today's.
void recordGoal(const std::string& measure, const std::string& figure, const std::string& goal,
                bool met, const std::string& before = "");
// A figure shown among the goals without a goal of its own: one that explains a goal's
// figure (the same measure at other sizes, say).
void recordFigure(const std::string& measure, const std::string& figure,
                  const std::string& before = "");

}  // namespace bench
