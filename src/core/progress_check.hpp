#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/game_data.hpp"
#include "core/squid_generation.hpp"
#include "engine/math.hpp"

namespace core {

// The part of the sea a squid can be in: the box around everything in the world's tree.
struct WorldArea {
    engine::Vec2 min;
    engine::Vec2 max;
    bool contains(engine::Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Brings a progress record read from the save back within what the tables can play, so a
// damaged or edited save cannot build a squid that crashes or stalls on every start:
// generation, level and tier within the rows that exist, mutant legs no more than the
// generation table grows, a saved position that is finite and inside `world` (else none, and
// the squid starts at its level's start point; without a world only finiteness is checked),
// and no negative coins, DNA, weight or boost times. Returns one line per change; empty when
// the record was playable as stored.
std::vector<std::string> makePlayable(SquidGeneration& record, const GameData& data,
                                      const std::optional<WorldArea>& world);

}  // namespace core
