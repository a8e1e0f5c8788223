#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/render/sdl_backend.hpp"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

// One pixel of a canvas, 0..255 per channel.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba8&) const = default;
};

// An offscreen RGBA image with SDL's software renderer on it: frames drawn headless, for
// screenshots and for tests that look at pixels. Needs no window and no video subsystem.
class SoftwareCanvas {
  public:
    SoftwareCanvas(int width, int height);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    // False when the surface or the renderer could not be made (logged).
    bool valid() const { return backend_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Only while valid().
    SdlRenderBackend& backend() { return *backend_; }

    // A pixel of what has been drawn so far; transparent black outside the canvas.
    Rgba8 pixel(int x, int y) const;
    // Writes the canvas as a PNG file; false (logged) when it cannot.
    bool savePng(const std::filesystem::path& file) const;

  private:
    void flush() const;

    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
};

}  // namespace engine
