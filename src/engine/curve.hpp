#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// One key of an AnimationCurve: a value at a time, with the slopes (value per second) at
// which the curve arrives (`inTangent`) and leaves (`outTangent`).
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// A key-framed curve: between two keys it is the cubic Hermite segment through both values
// with the first key's out-tangent and the second key's in-tangent. Before the first key
// and after the last one it holds their values; an empty curve reads 0.
class AnimationCurve {
  public:
    AnimationCurve() = default;
    // Keys in any order; of keys with the same time only the first is kept.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Inserts a key in time order and returns its index; refuses (returns -1 and changes
    // nothing) when a key already has that time or the time is not finite.
    int addKey(const Keyframe& key);
    int addKey(float time, float value) { return addKey(Keyframe{time, value, 0.0f, 0.0f}); }
    // Keeps the storage, so a curve rebuilt every frame does not allocate once warm.
    void clear() { keys_.clear(); }
    void reserve(std::size_t count) { keys_.reserve(count); }

    const std::vector<Keyframe>& keys() const { return keys_; }
    std::size_t size() const { return keys_.size(); }
    const Keyframe& operator[](std::size_t index) const { return keys_[index]; }

    float evaluate(float time) const;

    // Gives key `index` equal in- and out-tangents from the slopes of its two neighbouring
    // segments: weight 0 takes their mean, -1 the left slope, +1 the right slope (clamped
    // to that range). An end key has one segment and takes its slope, so a curve of two
    // smoothed keys is the straight line between them; a lone key gets a flat tangent.
    // Returns false for an index out of range.
    bool smoothTangents(std::size_t index, float weight);

  private:
    std::vector<Keyframe> keys_;  // strictly increasing times
};

}  // namespace engine
