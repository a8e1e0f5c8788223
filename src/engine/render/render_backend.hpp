#pragma once

#include <cstdint>
#include <span>

#include "engine/math.hpp"
#include "engine/render/polyline.hpp"

namespace engine {

struct Sprite;

// One sprite draw in screen pixels (y down).
struct SpriteDraw {
    Vec2 center;  // pixel position of the sprite's pivot
    Vec2 size;    // pixel size (never negative; flips are separate)
    Vec2 pivot{0.5f, 0.5f};
    float angle = 0.0f;  // degrees, counter-clockwise on screen
    bool flipX = false;
    bool flipY = false;
    Color color = Color::white();
    Color outline = Color::clear();  // alpha 0: no outline
    float outlinePixels = 2.0f;
};

// Where frames are drawn: an SDL renderer (window or software surface), or nothing.
class RenderBackend {
  public:
    virtual ~RenderBackend() = default;

    virtual Vec2 outputSize() const = 0;  // pixels
    virtual void beginFrame(Color clear) = 0;
    virtual void drawSprite(const Sprite& sprite, const SpriteDraw& draw) = 0;
    // A polyline whose width goes from startWidth to endWidth along its length (pixels).
    virtual void drawPolyline(std::span<const Vec2> points, float startWidth, float endWidth,
                              Color color, LineCap cap) = 0;
    virtual void fillRect(Vec2 topLeft, Vec2 size, Color color) = 0;
    // Limits the following draws to a screen rectangle (pixels) until clearClip or the next
    // frame; scroll views clip their content with it. A back end that draws nothing ignores it.
    virtual void setClipRect(Vec2 topLeft, Vec2 size) {
        (void)topLeft;
        (void)size;
    }
    virtual void clearClip() {}
    virtual void endFrame() = 0;

    std::uint64_t drawCalls() const { return drawCalls_; }

  protected:
    std::uint64_t drawCalls_ = 0;
};

// Draws nothing; headless runs without a screenshot.
class NullRenderBackend final : public RenderBackend {
  public:
    explicit NullRenderBackend(Vec2 size) : size_(size) {}
    Vec2 outputSize() const override { return size_; }
    void beginFrame(Color) override {}
    void drawSprite(const Sprite&, const SpriteDraw&) override { ++drawCalls_; }
    void drawPolyline(std::span<const Vec2>, float, float, Color, LineCap) override {
        ++drawCalls_;
    }
    void fillRect(Vec2, Vec2, Color) override { ++drawCalls_; }
    void endFrame() override {}

  private:
    Vec2 size_;
};

}  // namespace engine
