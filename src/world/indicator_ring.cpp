#include "world/indicator_ring.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace world {

namespace {

constexpr std::size_t kMost = 64;

float wrap360(float a) {
    const float r = std::fmod(a, 360.0f);
    return r < 0.0f ? r + 360.0f : r;
}

}  // namespace

void spreadOnRing(std::span<float> degrees, float minGap) {
    const std::size_t n = std::min(degrees.size(), kMost);
    if (n < 2 || minGap <= 0.0f) return;
    const float gap = std::min(minGap, 360.0f / static_cast<float>(n));

    // Sorted round the circle, then cut open at the widest gap: nothing needs to cross it.
    std::array<std::size_t, kMost> order{};
    std::iota(order.begin(), order.begin() + n, std::size_t{0});
    std::array<float, kMost> at{};
    for (std::size_t i = 0; i < n; ++i) at[i] = wrap360(degrees[i]);
    std::sort(order.begin(), order.begin() + n,
              [&](std::size_t a, std::size_t b) { return at[a] < at[b]; });
    std::size_t cut = 0;
    float widest = -1.0f;
    for (std::size_t k = 0; k < n; ++k) {
        const float next = k + 1 < n ? at[order[k + 1]] : at[order[0]] + 360.0f;
        if (next - at[order[k]] > widest) {
            widest = next - at[order[k]];
            cut = (k + 1) % n;
        }
    }
    // On the line that starts after the cut, each element's wanted place.
    std::array<float, kMost> x{};
    const float origin = at[order[cut]];
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t i = order[(cut + k) % n];
        x[k] = at[i] - origin + (at[i] < origin ? 360.0f : 0.0f);
    }

    // Clusters of neighbours spaced by `gap`, each placed where its members want it on
    // average; a cluster that reaches into the one before merges with it.
    struct Cluster {
        std::size_t first, count;
        float sum;  // of each member's wanted place less its offset in the cluster
        float start() const { return sum / static_cast<float>(count); }
    };
    std::array<Cluster, kMost> clusters{};
    std::size_t used = 0;
    for (std::size_t k = 0; k < n; ++k) {
        clusters[used++] = {k, 1, x[k]};
        while (used > 1) {
            Cluster& prev = clusters[used - 2];
            const Cluster& last = clusters[used - 1];
            if (last.start() >= prev.start() + static_cast<float>(prev.count) * gap) break;
            // The later members sit prev.count places further along in the merged cluster.
            prev.sum += last.sum - static_cast<float>(last.count * prev.count) * gap;
            prev.count += last.count;
            --used;
        }
    }
    for (std::size_t c = 0; c < used; ++c)
        for (std::size_t m = 0; m < clusters[c].count; ++m) {
            const std::size_t k = clusters[c].first + m;
            const float placed = clusters[c].start() + static_cast<float>(m) * gap;
            degrees[order[(cut + k) % n]] = placed + origin;
        }
}

}  // namespace world
