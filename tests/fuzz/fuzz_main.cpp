// The libFuzzer entry of one target, chosen at build time (SQUID_FUZZ_TARGET).
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_targets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target* target = [] {
        for (const fuzz::Target& t : fuzz::kTargets)
            if (t.name == SQUID_FUZZ_TARGET) return &t;
        return static_cast<const fuzz::Target*>(nullptr);
    }();
    if (target) target->run({data, size});
    return 0;
}
