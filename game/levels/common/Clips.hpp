#pragma once
// The sounds level scripts play through the sound manager, which may be
// absent (tests, scenes being rebuilt).

namespace fr {
class AudioClip;
}

namespace game {

void playClip(fr::AudioClip* clip);
void playFail();

}  // namespace game
