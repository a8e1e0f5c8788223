/*
 * Keeps keys in a vector of strictly increasing times and evaluates the cubic Hermite segment
 * between the two that surround a time. The constructor and addKey both keep that order and drop
 * non-finite times; the binary searches rely on the order, and the divisions by a time difference
 * rely on the times being distinct. smoothTangents works from the neighbours present at that
 * moment, so it has to run again after a key is inserted beside one already smoothed.
 */
#include "engine/curve.hpp"

#include <algorithm>
#include <cmath>

#include "engine/math.hpp"

namespace engine {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float slope(const Keyframe& a, const Keyframe& b) {
    return (b.value - a.value) / (b.time - a.time);
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // NaN has to go before sorting: it compares false with everything and would break the ordering
    // the sort requires.
    std::erase_if(keys_, [](const Keyframe& k) { return !std::isfinite(k.time); });
    // Stability keeps keys of equal time in the order given, so that unique drops the later ones.
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
    const auto sameTime = [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; };
    keys_.erase(std::unique(keys_.begin(), keys_.end(), sameTime), keys_.end());
}

int AnimationCurve::addKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) return -1;
    // Curves are mostly built in time order; appending skips the search.
    if (keys_.empty() || keys_.back().time < key.time) {
        keys_.push_back(key);
        return static_cast<int>(keys_.size() - 1);
    }
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key, earlier);
    // `at` is not the end here: the last key's time is at least key.time, or the append above
    // would have returned.
    if (at->time == key.time) return -1;
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

float AnimationCurve::evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    if (!(time > keys_.front().time)) return keys_.front().value;  // NaN reads the start
    if (time >= keys_.back().time) return keys_.back().value;

    // The first key after `time`; it exists and is not the first key, by the tests above.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float span = b.time - a.time;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per second while s runs from 0 to 1 over the segment, hence the factor span.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

bool AnimationCurve::smoothTangents(std::size_t index, float weight) {
    if (index >= keys_.size()) return false;
    Keyframe& key = keys_[index];
    const bool hasLeft = index > 0;
    const bool hasRight = index + 1 < keys_.size();
    float tangent = 0.0f;
    if (hasLeft && hasRight) {
        // Maps -1..1 to 0..1, so weight 0 gives 0.5, the mean of both slopes.
        const float toRight = (std::clamp(weight, -1.0f, 1.0f) + 1.0f) * 0.5f;
        tangent = lerp(slope(keys_[index - 1], key), slope(key, keys_[index + 1]), toRight);
    } else if (hasLeft) {
        tangent = slope(keys_[index - 1], key);
    } else if (hasRight) {
        tangent = slope(key, keys_[index + 1]);
    }
    key.inTangent = tangent;
    key.outTangent = tangent;
    return true;
}

}  // namespace engine
