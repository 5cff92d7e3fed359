/*
 * Moves values over time. The manager calls advance() on the tweens it lists; that turns elapsed
 * time into a position past the delay, goTo() folds the position into the progress of one loop,
 * and applyProgress() eases it and sets the value. A sequence replaces that last step and drives
 * its children through goTo() itself. Killing or finishing only sets flags: the list is swept at
 * the end of an update, and registered_ tells Play() and Restart() whether to list the tween
 * again.
 */
#include "engine/tween/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"

namespace fr {

// ---- Tween ----

namespace {
// Frame times are floats; a position this close to a loop boundary is on it.
constexpr double kSnap = 1e-5;

double snapToLoop(double position, float duration) {
    if (duration <= 0) return position;
    double k = std::round(position / duration);
    return std::fabs(position - k * duration) < kSnap ? k * duration : position;
}
}  // namespace

void Tween::goTo(double position) {
    float t;
    int loop = 0;
    if (duration_ <= 0) {
        t = 1;
    } else {
        position = snapToLoop(position, duration_);
        loop = int(std::floor(position / duration_));
        // The full length belongs to the last loop: three loops of 2 s at position 6 give loop 2
        // and t = 1, not the start of a fourth.
        if (loops_ > 0 && loop >= loops_) loop = loops_ - 1;
        if (loop < 0) loop = 0;
        t = float(std::clamp((position - double(loop) * duration_) / duration_, 0.0, 1.0));
    }
    if (loopType_ == LoopType::Yoyo && (loop % 2) == 1) t = 1 - t;
    applyProgress(t);
}

void Tween::advance(float dt) {
    if (killed_ || paused_ || finished_) return;
    // A callback may release the last outside reference; this one keeps the tween alive until the
    // return.
    auto keep = shared_from_this();
    elapsed_ += dt;
    if (elapsed_ < delay_ - kSnap) return;
    double pos = snapToLoop(std::max(0.0, elapsed_ - delay_), duration_);
    // started_ survives Restart(), so the start value is not captured again and replays run
    // between the same ends.
    if (!started_) {
        started_ = true;
        captureStart();
        if (onStart_) onStart_();
        if (killed_) return;
    }
    if (loops_ > 0 && pos >= double(duration_) * loops_) {
        goTo(double(duration_) * loops_);
        // A long frame can cross several loops; every one gets its own step call.
        while (completedLoops_ < loops_ && !killed_) {
            ++completedLoops_;
            if (onStep_) onStep_();
        }
        if (killed_) return;
        finished_ = true;
        if (onUpdate_) onUpdate_();
        if (onComplete_) onComplete_();
        if (finished_ && autoKill_) killed_ = true;  // unless the callback restarted it
        return;
    }
    goTo(pos);
    int loopIndex = duration_ > 0 ? int(std::floor(pos / duration_)) : 0;
    while (completedLoops_ < loopIndex && !killed_) {
        ++completedLoops_;
        if (onStep_) onStep_();
    }
    if (!killed_ && onUpdate_) onUpdate_();
}

void Tween::Complete() {
    if (killed_ || finished_) return;
    auto keep = shared_from_this();
    if (!started_) {
        started_ = true;
        captureStart();
    }
    goTo(loops_ > 0 ? double(duration_) * loops_ : duration_);
    finished_ = true;
    if (onComplete_) onComplete_();
    if (finished_ && autoKill_) killed_ = true;
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // With the target gone, setting the end value would reach into an object that no longer
    // exists.
    if (complete && !targetGone()) Complete();
    killed_ = true;
}

// Clears only the pause. A finished or killed tween is listed again but dropped by the next
// update; it needs Restart().
void Tween::Play() {
    paused_ = false;
    if (!registered_ && !inSequence_) TweenManager::get().add(shared_from_this());
}

void Tween::Restart() {
    if (targetGone()) return;
    elapsed_ = 0;
    completedLoops_ = 0;
    finished_ = false;
    killed_ = false;
    paused_ = false;
    // Has to come before goTo(0): a sequence would otherwise take the jump back as a wrap and play
    // its remaining items first. A tween that never started has no captured value yet, so goTo(0)
    // is skipped for it.
    rewound();
    if (started_) goTo(0);
    if (!registered_ && !inSequence_) TweenManager::get().add(shared_from_this());
}

// ---- PathTween ----

PathTween::PathTween(std::function<void(Vec3)> set, std::vector<Vec3> points, float duration)
    : Tween(duration), set_(std::move(set)), points_(std::move(points)) {
    float total = 0;
    lengths_.push_back(0);
    for (size_t i = 1; i < points_.size(); ++i) {
        total += Vec3::distance(points_[i - 1], points_[i]);
        lengths_.push_back(total);
    }
}

void PathTween::apply(float e) {
    if (points_.empty()) return;
    if (points_.size() == 1 || lengths_.back() <= 0) {
        set_(points_.front());
        return;
    }
    // An overshooting ease is held to the ends of the path. With points at 0, 1 and 4 on a line, e
    // = 0.5 gives d = 2, a third of the way along the second segment.
    float d = std::clamp(e, 0.0f, 1.0f) * lengths_.back();
    size_t i = 1;
    while (i + 1 < points_.size() && lengths_[i] < d) ++i;
    float seg = lengths_[i] - lengths_[i - 1];
    float f = seg > 0 ? (d - lengths_[i - 1]) / seg : 1;
    set_(lerp(points_[i - 1], points_[i], f));
}

// ---- Sequence ----

static float spanOf(const TweenPtr& t) {
    float full = t->FullDuration();
    if (full < 0) full = t->Duration();  // endless children play one loop
    return full;
}

// The length is taken here from the child's delay, duration and loops, so set those before
// inserting. A child at 1 with delay 0.5 and two loops of 2 s makes the sequence at least 5.5 s
// long.
Sequence& Sequence::Insert(float at, TweenPtr t) {
    t->inSequence_ = true;
    float span = t->delay_ + spanOf(t);
    items_.push_back({at, std::move(t), nullptr});
    duration_ = std::max(duration_, at + span);
    return *this;
}

Sequence& Sequence::Append(TweenPtr t) {
    lastStart_ = duration_;
    return Insert(duration_, std::move(t));
}

Sequence& Sequence::Join(TweenPtr t) { return Insert(lastStart_, std::move(t)); }

Sequence& Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> f) { return InsertCallback(duration_, std::move(f)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> f) {
    items_.push_back({at, nullptr, std::move(f)});
    duration_ = std::max(duration_, at);
    return *this;
}

void Sequence::applyProgress(float t) { applyAt(easeAt(t) * duration_); }

// Runs in reverse so that, where several children change one value, the start value of the first
// one added is written last. started_ stays set, so the children keep their captured starts.
void Sequence::rewound() {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->tween && it->touched && !it->tween->targetGone()) it->tween->goTo(0);
        it->touched = false;
        if (it->tween) {
            it->tween->finished_ = false;
            it->tween->completedLoops_ = 0;
        }
    }
    cursor_ = -1;
}

void Sequence::applyAt(float local) {
    auto keep = shared_from_this();
    bool forward = local >= cursor_;
    // With a length of 2, a step from 1.8 to 0.1 first plays up to 2, then rewinds and plays from
    // 0 to 0.1. A yoyo sequence moves its children backwards instead, and its callbacks stay
    // silent on the way back.
    if (!forward && loopType_ == LoopType::Restart) {
        // Wrapped to the next loop: finish this one, then start over.
        applyAt(duration_);
        rewound();
        forward = true;
    }
    float previous = cursor_;
    for (auto& item : items_) {
        if (killed_) return;
        // The range leaves out its lower end, so a callback that falls exactly on a frame's edge
        // runs once.
        if (item.callback) {
            // Passed this frame, or at the very start on the first frame.
            bool passed = item.start > previous && item.start <= local;
            bool atStart = previous < 0 && item.start == 0 && local >= 0;
            if (forward && (passed || atStart)) item.callback();
            continue;
        }
        Tween& tw = *item.tween;
        if (tw.killed_ || tw.targetGone()) continue;
        float childPos = local - item.start - tw.delay_;
        if (childPos < 0) {
            // The position moved back before this child. An untouched child is left alone, so it
            // does not overwrite what other children have set.
            if (item.touched) {
                tw.goTo(0);
                item.touched = false;
            }
            continue;
        }
        // Captured only when the child is reached, so it starts from where the children before it
        // left the value.
        if (!tw.started_) {
            tw.started_ = true;
            tw.captureStart();
            if (tw.onStart_) tw.onStart_();
        }
        float span = spanOf(item.tween);
        bool ends = childPos >= span;
        tw.goTo(std::min(childPos, span));
        item.touched = true;
        if (tw.onUpdate_) tw.onUpdate_();
        if (ends && !tw.finished_) {
            tw.finished_ = true;
            if (tw.onComplete_) tw.onComplete_();
        } else if (!ends) {
            tw.finished_ = false;
        }
    }
    cursor_ = local;
}

// ---- TweenManager ----

namespace {
// The tweens of the run, held by the engine's owner until shutdown; a test's
// reset kills the tweens, not the manager.
struct Tweens {
    static constexpr bool kKeptOnReset = true;
    TweenManager manager;
    Tweens() {
        World::get().addModule(&manager);
        // Runs once per process however often this struct is built, so the check looks the struct
        // up rather than holding a pointer to it.
        static const bool busyCheck = [] {
            app::addBusyCheck([] {
                Tweens* t = Engine::existing<Tweens>();
                return t && t->manager.activeCount() > 0;
            });
            return true;
        }();
        (void)busyCheck;
    }
};
}  // namespace

TweenManager& TweenManager::get() { return Engine::state<Tweens>().manager; }

void TweenManager::add(const TweenPtr& t) {
    if (t->registered_) return;
    t->registered_ = true;
    tweens_.push_back(t);
}

void TweenManager::update(float dt) {
    float unscaled = World::get().unscaledDeltaTime();
    // Callbacks may add tweens: the fixed count leaves those for the next update, and the copied
    // pointer stays valid if the vector reallocates.
    size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (t->inSequence_ || t->killed_) continue;
        if (t->targetGone()) {
            t->killed_ = true;
            continue;
        }
        t->advance(t->unscaled_ ? unscaled : dt);
    }
    // Finished tweens leave the list even with auto-kill off; clearing registered_ lets Restart()
    // add them again.
    auto gone = [](const TweenPtr& t) {
        bool drop = t->inSequence_ || t->killed_ || t->finished_;
        if (drop) t->registered_ = false;
        return drop;
    };
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), gone), tweens_.end());
}

// Walks a copy, because completing a tween can call code that adds others. Children of a sequence
// are skipped, and a null target matches tweens that have none.
int TweenManager::KillTarget(const void* target, bool complete) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (t->target_ == target && !t->killed_ && !t->inSequence_) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (!t->killed_ && !t->inSequence_) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

int TweenManager::KillById(const std::string& id, bool complete) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (t->id_ == id && !t->killed_ && !t->inSequence_) {
            t->Kill(complete);
            ++n;
        }
    return n;
}

// Reaches only tweens still listed; one that finished or was killed before the last update has
// been dropped.
int TweenManager::RestartById(const std::string& id) {
    int n = 0;
    auto list = tweens_;
    for (auto& t : list)
        if (t->id_ == id && !t->inSequence_) {
            t->Restart();
            ++n;
        }
    return n;
}

// Paused tweens count as active.
std::size_t TweenManager::activeCount() const {
    return size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed_ && !t->finished_ && !t->inSequence_; }));
}

void TweenManager::sceneUnloading() {
    // Tweens of objects that go with the scene end silently; the rest go on.
    for (auto& t : tweens_)
        if (t->targetGone()) t->killed_ = true;
}

}  // namespace fr
