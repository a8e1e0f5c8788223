#include "engine/render/software_canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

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

namespace {

// An SDL stream that gathers what is written to it, so the PNG is whole in memory before
// any of it reaches the file.
SDL_RWops* memorySink(std::string& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* ctx, Sint64 offset, int whence) -> Sint64 {
        // Only asking where it is: the encoder never goes back.
        const auto size =
            static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
        return offset == 0 && whence != RW_SEEK_SET ? size : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(ctx->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// Writes all of `bytes` to `file`; false, with errno set, when any of it did not reach it
// (a full disk, /dev/full).
bool writeWhole(const std::filesystem::path& file, const std::string& bytes) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    std::string_view rest = bytes;
    bool ok = true;
    while (ok && !rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        ok = written > 0;
        if (ok) rest.remove_prefix(static_cast<std::size_t>(written));
    }
    // A disk that takes the bytes into its cache may still refuse them at the flush; a
    // device or pipe has nothing to flush.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) ok = false;
    const int failure = errno;
    // A part of a picture is no picture: a file cut short goes (a device stays, of course).
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (::close(fd) != 0) ok = false;
    if (!ok && regular) ::unlink(file.c_str());
    if (!ok) errno = failure;
    return ok;
}

}  // namespace

bool SoftwareCanvas::savePng(const std::filesystem::path& file) const {
    if (!surface_) return false;
    flush();
    std::string png;
    SDL_RWops* sink = memorySink(png);
    if (!sink || IMG_SavePNG_RW(surface_, sink, 1) != 0 || png.empty()) {
        log().error("screenshot {}: cannot be encoded ({})", file.string(), IMG_GetError());
        return false;
    }
    if (!writeWhole(file, png)) {
        const int failure = errno;
        log().error("screenshot {}: cannot be written ({})", file.string(), std::strerror(failure));
        return false;
    }
    return true;
}

}  // namespace engine
