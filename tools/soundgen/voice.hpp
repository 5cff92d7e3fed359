// Cartoon vocalisations made with a small formant synthesiser, so the
// game needs no speech engine at run time.
#pragma once

#include <string>
#include <vector>

#include "dsp.hpp"

namespace soundgen {

struct VoiceInfo {
    std::string name;  // file name without extension
    std::string words;
};

std::vector<VoiceInfo> voiceList();
Mono renderVoice(const std::string& name);

}  // namespace soundgen
