/*
 * Opens a shared library through SDL and looks up functions in it, keeping the first failure as
 * the problem text so that later misses do not hide it.
 */
#include "adapters/late_library.hpp"

#include <SDL_error.h>
#include <SDL_loadso.h>

namespace adapters {

LateLibrary::LateLibrary(const char* file) : handle_(SDL_LoadObject(file)) {
    if (!handle_) problem_ = std::string(file) + " cannot be opened: " + SDL_GetError();
}

void* LateLibrary::address(const char* name) {
    if (!handle_) return nullptr;
    void* found = SDL_LoadFunction(handle_, name);
    if (!found && problem_.empty()) problem_ = std::string(name) + " is missing: " + SDL_GetError();
    return found;
}

}  // namespace adapters
