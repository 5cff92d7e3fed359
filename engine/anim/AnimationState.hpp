#pragma once
// Numbered animation tracks over one skeleton. Each frame every track
// advances; the pose is the setup pose with the tracks applied in increasing
// number, so a higher track overrides what it animates and lower tracks keep
// animating the rest. A once-animation holds its last frame when done.
// onComplete fires every time a once-animation ends and at every loop of a
// looping one. An unknown animation name logs once and changes nothing.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletonData.hpp"

namespace fr {

struct BonePose {
    Vec2 position;
    float rotation = 0;
    Vec2 scale{1, 1};
    float alpha = 1;
};

class AnimationState {
public:
    struct TrackEntry {
        std::string name;
        const AnimationData* animation = nullptr;
        bool loop = false;
        float time = 0;   // seconds since it started
        float delay = 0;  // queued: start this long after the previous one's end
        bool complete = false;
    };

    void setData(std::shared_ptr<const SkeletonData> data);
    const SkeletonData* data() const { return data_.get(); }

    float timeScale = 1;
    std::vector<std::function<void(int track, const std::string& name)>> onComplete;

    // Starts `name` on `track` now, replacing what it played and its queue.
    // Returns nullptr (after one logged line) for an unknown name.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues `name` after the track's current animation (delay <= 0: right at
    // its end; a looping one ends after its current loop). Starts at once on an empty track.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntry* GetCurrent(int track);
    bool HasAnimation(const std::string& name) const { return data_ && data_->HasAnimation(name); }

    void Update(float dt);
    // Pose of every bone (local to its parent).
    void Apply(std::vector<BonePose>& pose) const;

private:
    struct Track {
        TrackEntry current;
        bool playing = false;
        std::deque<TrackEntry> queue;
    };
    const AnimationData* lookup(const std::string& name);

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, Track> tracks_;
    std::vector<std::string> reported_;
};

}  // namespace fr
