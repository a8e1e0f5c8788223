#pragma once

#include <string>

namespace core {

// The composed multipliers of the current squid, as fractions (0.1 = +10 %), with the
// texts that say where they come from. A new controller holds all zeros until its first
// refreshBuff.
struct Buff {
    float exp_multi_const = 0.0f;
    float coin_multi_const = 0.0f;
    float speed_multi_const = 0.0f;
    std::string exp_desc;
    std::string coin_desc;
    std::string speed_desc;
};

}  // namespace core
