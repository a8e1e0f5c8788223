#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Named physics layers (up to 32), each mapped to one category bit, and which pairs of
// layers collide. Layer 0 is "Default".
class Layers {
  public:
    static constexpr int kMaxLayers = 32;

    // The index of a layer, added if new; -1 when all 32 are taken.
    static int index(std::string_view name);
    // The index of an existing layer, -1 when unknown.
    static int find(std::string_view name);
    static const std::string& name(int index);
    static std::uint32_t bit(int index) { return index < 0 ? 0u : (1u << index); }
    // Mask of the named layers, e.g. mask({"fish", "Default"}); unknown names are skipped.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);

    // Which layers a layer's colliders make contacts with (all by default).
    static std::uint32_t collisionMask(int index);
    // All of them at once, by layer index.
    static const std::array<std::uint32_t, kMaxLayers>& collisionMasks() {
        return table().collides;
    }
    static void setCollision(int a, int b, bool collide);
    static void reset();

  private:
    struct Table {
        std::array<std::string, kMaxLayers> names;
        std::array<std::uint32_t, kMaxLayers> collides;
        int count = 0;
    };
    static Table& table();
};

}  // namespace engine
