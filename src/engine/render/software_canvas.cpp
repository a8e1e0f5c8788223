/*
 * Draws frames into an SDL surface in memory through the software renderer and reads them back as
 * single pixels or as a PNG. The constructor builds surface, renderer and backend in that order
 * and returns at the first failure, so a non-null backend means all three exist. The destructor
 * takes them down in reverse, and both ways of reading flush the renderer before they look at the
 * surface.
 */
#include "engine/render/software_canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/log.hpp"

namespace engine {

SoftwareCanvas::SoftwareCanvas(int width, int height) : width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        log().error("software canvas: size {}x{} is not drawable", width, height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        log().error("software canvas: cannot make a {}x{} surface ({})", width, height,
                    SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log().error("software canvas: cannot make a renderer ({})", SDL_GetError());
        return;
    }
    backend_ = std::make_unique<SdlRenderBackend>(renderer_);
}

SoftwareCanvas::~SoftwareCanvas() {
    backend_.reset();  // its textures belong to the renderer
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SoftwareCanvas::flush() const {
    // SDL batches draw calls; the surface holds them only once they are flushed.
    if (renderer_) SDL_RenderFlush(renderer_);
}

Rgba8 SoftwareCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    flush();
    SDL_LockSurface(surface_);
    // The pitch is the length of a row in bytes and may exceed 4 * width, so rows are stepped by
    // it. With a pitch of 400, pixel (3, 2) starts at byte 2 * 400 + 4 * 3 = 812.
    const auto* px = static_cast<const std::uint8_t*>(surface_->pixels) +
                     static_cast<std::ptrdiff_t>(y) * surface_->pitch + 4 * x;
    const Rgba8 out{px[0], px[1], px[2], px[3]};  // RGBA32 is R, G, B, A in memory
    SDL_UnlockSurface(surface_);
    return out;
}

bool SoftwareCanvas::savePng(const std::filesystem::path& file) const {
    if (!surface_) return false;
    flush();
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        log().error("screenshot {}: cannot be written ({})", file.string(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
