#pragma once

#include <string>

namespace adapters {

// A shared library that the program opens the first time it needs it, instead of having the
// loader bring it in before main. The network's and the sound device's libraries each
// bring dozens of their own, which a headless run (and every start until the first sound
// or request) would otherwise pay for.
class LateLibrary {
  public:
    // The library stays open to the end of the program, as one the loader brought would:
    // a background thread may still be inside it as the program ends.
    explicit LateLibrary(const char* file);
    LateLibrary(const LateLibrary&) = delete;
    LateLibrary& operator=(const LateLibrary&) = delete;

    // Points `function` at the library's `name`; false (and `problem()` says why) when the
    // library or the function is missing.
    template <class Function>
    bool bind(Function*& function, const char* name) {
        function = reinterpret_cast<Function*>(address(name));
        return function != nullptr;
    }
    const std::string& problem() const { return problem_; }

  private:
    void* address(const char* name);

    void* handle_ = nullptr;
    std::string problem_;
};

}  // namespace adapters

// Points `field` at the library function `function`: looked up in `library` (a LateLibrary)
// where the adapters open their libraries late, otherwise linked in, with no library named.
// True when the function is there.
#if SQUID_LATE_LIBRARIES
#define SQUID_BIND(library, field, function) (library).bind(field, #function)
#else
#define SQUID_BIND(library, field, function) ((field) = &function, true)
#endif
