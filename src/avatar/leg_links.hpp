#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace avatar {

// A link of a leg: its body, and the sprite of its own it is drawn with (a tip), if any.
struct LegLink {
    engine::Rigidbody2D* body = nullptr;
    const engine::SpriteRenderer* sprite = nullptr;
};

// The links that hang on a squid: the rigid bodies on every switched-on object below its
// legs' objects, in tree order, leaving out a catch (an eatable) and everything below it.
// The weighing of the legs and the fence against the rock both go over them before a
// physics step; the tree is walked again only when the squid's tree changed (an object
// made, moved, destroyed or switched, a component added or switched), so a step costs a
// look at each link and nothing more. Body types, masses and sprites are read where used.
class LegLinks {
  public:
    std::span<const LegLink> of(const engine::GameObject* shortLegs,
                                const engine::GameObject* longLegs);

  private:
    void collect(const engine::GameObject& obj);

    std::vector<LegLink> links_;
    const engine::GameObject* shortLegs_ = nullptr;
    const engine::GameObject* longLegs_ = nullptr;
    std::uint64_t collectedAt_ = UINT64_MAX;  // the tree version of links_ (none yet)
};

}  // namespace avatar
