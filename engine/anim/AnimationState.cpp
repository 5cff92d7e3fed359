/*
 * Keeps a clock for each animation track and turns those clocks into a bone pose. SetAnimation and
 * AddAnimation put entries on tracks, Update moves the clocks and hands over to queued entries,
 * and Apply samples the current entries without changing them. Entries hold raw pointers into the
 * skeleton that data_ shares ownership of, so they are tied to that one skeleton.
 */
#include "engine/anim/AnimationState.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"

namespace fr {

void AnimationState::setData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // The entries point into the old skeleton's animations, so they must not outlive it.
    tracks_.clear();
}

const AnimationData* AnimationState::lookup(const std::string& name) {
    const AnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a && std::find(reported_.begin(), reported_.end(), name) == reported_.end()) {
        reported_.push_back(name);
        log::info("skeleton ", data_ ? data_->file : std::string("(none)"), ": no animation \"", name, "\"");
    }
    return a;
}

AnimationState::TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* a = lookup(name);
    if (!a) return nullptr;
    Track& t = tracks_[track];
    t.queue.clear();
    t.current = TrackEntry{name, a, loop};
    t.playing = true;
    return &t.current;
}

AnimationState::TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    const AnimationData* a = lookup(name);
    if (!a) return nullptr;
    Track& t = tracks_[track];
    if (!t.playing) {
        t.current = TrackEntry{name, a, loop};
        // A delay on an idle track is a negative clock: 0.5 starts at -0.5, and Apply shows the
        // first frame until the clock passes 0.
        t.current.time = -std::max(0.0f, delay);
        t.playing = true;
        return &t.current;
    }
    t.queue.push_back(TrackEntry{name, a, loop, 0, delay});
    // Valid only while the entry is queued: Update copies it into current and pops it.
    return &t.queue.back();
}

void AnimationState::ClearTrack(int track) { tracks_.erase(track); }
void AnimationState::ClearTracks() { tracks_.clear(); }

AnimationState::TrackEntry* AnimationState::GetCurrent(int track) {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.playing ? &it->second.current : nullptr;
}

void AnimationState::Update(float dt) {
    dt *= timeScale;
    if (dt < 0) dt = 0;
    std::vector<std::pair<int, std::string>> done;
    for (auto& [index, t] : tracks_) {
        if (!t.playing) continue;
        TrackEntry& e = t.current;
        float before = e.time;
        e.time += dt;
        float d = e.animation->duration;
        if (e.time >= 0) {
            if (e.loop && d > 0) {
                // One completion per loop boundary crossed: with d = 1, going from 0.5 to 3.2
                // reports three. The cap of 100 bounds the list when a very short loop meets a
                // long step.
                long loopsBefore = before < 0 ? 0 : long(std::floor(before / d));
                long loopsNow = long(std::floor(e.time / d));
                for (long k = loopsBefore; k < loopsNow && k < loopsBefore + 100; ++k) done.push_back({index, e.name});
            } else if (!e.complete && e.time >= d) {
                e.complete = true;
                done.push_back({index, e.name});
            }
        }
        // The next queued animation starts at the end of the current one (plus its delay).
        while (!t.queue.empty()) {
            float end = d;
            // A loop hands over at the end of the pass under way before this step: with d = 1 and
            // before = 1.3 that is 2.
            if (e.loop && d > 0) end = std::max(d, std::ceil(std::max(before, 0.0f) / d) * d);
            end += t.queue.front().delay;
            if (e.time < end) break;
            float carry = e.time - end;
            e = t.queue.front();
            t.queue.pop_front();
            // Time past the handover is kept, and the while loop repeats in case it also passes
            // the next entry's end.
            e.time = carry;
            d = e.animation->duration;
            before = 0;
        }
    }
    // Handlers run after the walk over tracks_ and on a copy of the list, since they may start or
    // clear animations or change onComplete.
    for (auto& [track, name] : done)
        for (auto& cb : std::vector(onComplete))
            if (cb) cb(track, name);
}

void AnimationState::Apply(std::vector<BonePose>& pose) const {
    if (!data_) {
        pose.clear();
        return;
    }
    const auto& bones = data_->bones;
    pose.resize(bones.size());
    for (size_t i = 0; i < bones.size(); ++i) pose[i] = BonePose{bones[i].position, bones[i].rotation, bones[i].scale, 1};
    for (const auto& [index, t] : tracks_) {
        if (!t.playing) continue;
        const TrackEntry& e = t.current;
        float d = e.animation->duration;
        float time = std::max(e.time, 0.0f);
        if (e.loop && d > 0) time = std::fmod(time, d);
        else time = std::min(time, d);
        for (const Timeline& tl : e.animation->timelines) {
            const BoneData& setup = bones[size_t(tl.bone)];
            BonePose& p = pose[size_t(tl.bone)];
            float v[2] = {0, 0};
            tl.sample(time, v);
            switch (tl.kind) {
                case Timeline::Rotate:
                    // Values are relative to the setup pose, not to lower tracks: with setup 30,
                    // offsets of 15 on track 0 and 5 on track 1 give 35, not 50.
                    p.rotation = setup.rotation + v[0];
                    break;
                case Timeline::Translate:
                    p.position = setup.position + Vec2{v[0], v[1]};
                    break;
                case Timeline::Scale:
                    p.scale = {setup.scale.x * v[0], setup.scale.y * v[1]};
                    break;
                case Timeline::Alpha:
                    p.alpha = v[0];
                    break;
            }
        }
    }
}

}  // namespace fr
