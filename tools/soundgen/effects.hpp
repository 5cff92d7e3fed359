// The game's one-shot and looping sound effects, plus the win jingle.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

struct EffectInfo {
    std::string name;  // file name without extension
    std::string purpose;
};

std::vector<EffectInfo> effectList();
// Renders one effect (mono, normalised to its own peak level); empty if
// the name is unknown.
Mono renderEffect(const std::string& name);

}  // namespace soundgen
