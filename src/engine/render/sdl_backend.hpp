#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/polyline.hpp"
#include "engine/render/render_backend.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

struct Image;

// Draws through an SDL renderer: the window's, or a software one on an offscreen surface.
// The renderer is borrowed and must outlive the back end. Textures are made the first
// time an image is drawn and kept until the image is gone.
class SdlRenderBackend final : public RenderBackend {
  public:
    explicit SdlRenderBackend(SDL_Renderer* renderer);
    ~SdlRenderBackend() override;
    SdlRenderBackend(const SdlRenderBackend&) = delete;
    SdlRenderBackend& operator=(const SdlRenderBackend&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    Vec2 outputSize() const override;
    void beginFrame(Color clear) override;
    void drawSprite(const Sprite& sprite, const SpriteDraw& draw) override;
    void drawPolyline(std::span<const Vec2> points, float startWidth, float endWidth, Color color,
                      LineCap cap) override;
    void fillRect(Vec2 topLeft, Vec2 size, Color color) override;
    void setClipRect(Vec2 topLeft, Vec2 size) override;
    void clearClip() override;
    // Presents the frame and lets go of the textures of images nobody holds any more.
    void endFrame() override;

    std::size_t cachedTextures() const { return textures_.size(); }

  private:
    struct Textures {
        std::weak_ptr<const Image> image;  // the address may be reused once this expires
        SDL_Texture* sprite = nullptr;
        SDL_Texture* silhouette = nullptr;  // white where the image is opaque; for outlines
        bool failed = false;                // logged once, not retried every frame
    };
    Textures* texturesFor(const std::shared_ptr<const Image>& image);
    SDL_Texture* silhouetteFor(Textures& entry, const Image& image);
    void releaseExpired();

    SDL_Renderer* renderer_;
    std::unordered_map<const Image*, Textures> textures_;
    PolylineMesh mesh_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine
