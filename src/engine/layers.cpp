/*
 * Keeps one process-wide table of layer names and collision masks, created on first use. A layer's
 * index is its place in the order of registration and also its bit in every mask.
 */
#include "engine/layers.hpp"

namespace engine {

Layers::Table& Layers::table() {
    static Table t = [] {
        Table init;
        init.names[0] = "Default";
        init.count = 1;
        init.collides.fill(0xffffffffu);
        return init;
    }();
    return t;
}

int Layers::find(std::string_view name) {
    const Table& t = table();
    for (int i = 0; i < t.count; ++i)
        if (t.names[i] == name) return i;
    return -1;
}

// Registers unknown names, so a lookup that must not use up a slot goes through find.
int Layers::index(std::string_view name) {
    if (const int i = find(name); i >= 0) return i;
    Table& t = table();
    if (t.count >= kMaxLayers) return -1;
    t.names[t.count] = std::string(name);
    return t.count++;
}

const std::string& Layers::name(int index) {
    static const std::string none;
    const Table& t = table();
    return index >= 0 && index < t.count ? t.names[index] : none;
}

std::uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    std::uint32_t m = 0;
    // An unknown name gives -1, which bit turns into 0.
    for (auto n : names) m |= bit(find(n));
    return m;
}

std::uint32_t Layers::collisionMask(int index) {
    return index >= 0 && index < kMaxLayers ? table().collides[index] : 0xffffffffu;
}

// Updates both rows to keep the relation symmetric: separating 1 and 3 clears 0x8 in row 1 and 0x2
// in row 3.
void Layers::setCollision(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    Table& t = table();
    if (collide) {
        t.collides[a] |= bit(b);
        t.collides[b] |= bit(a);
    } else {
        t.collides[a] &= ~bit(b);
        t.collides[b] &= ~bit(a);
    }
}

// Indices and masks obtained earlier no longer match once names are registered in another order.
void Layers::reset() {
    Table& t = table();
    t = Table{};
    t.names[0] = "Default";
    t.count = 1;
    t.collides.fill(0xffffffffu);
}

}  // namespace engine
