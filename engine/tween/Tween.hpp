#pragma once
// The tween service: timed changes of a value with easing, delays, loops
// (restart or yoyo, counted or endless), callbacks, ids and targets, and
// sequences. Tweens run on scaled game time unless told otherwise; a tween
// whose target object is gone ends silently.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Module.hpp"
#include "engine/tween/Ease.hpp"

namespace fr {

enum class LoopType { Restart, Yoyo };

class Tween;
using TweenPtr = std::shared_ptr<Tween>;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;

    Tween& SetEase(Ease e) {
        ease_ = e;
        curve_ = nullptr;
        return *this;
    }
    Tween& SetEase(std::function<float(float)> curve) {
        ease_ = Ease::Custom;
        curve_ = std::move(curve);
        return *this;
    }
    // loops: -1 for endless.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart) {
        loops_ = loops == 0 ? 1 : loops;
        loopType_ = type;
        return *this;
    }
    Tween& SetDelay(float seconds) {
        delay_ = seconds;
        return *this;
    }
    Tween& SetId(std::string id) {
        id_ = std::move(id);
        return *this;
    }
    Tween& SetTarget(const void* target, std::weak_ptr<char> life) {
        target_ = target;
        life_ = std::move(life);
        hasLife_ = true;
        return *this;
    }
    Tween& SetUpdate(bool unscaledTime) {
        unscaled_ = unscaledTime;
        return *this;
    }
    Tween& SetAutoKill(bool autoKill) {
        autoKill_ = autoKill;
        return *this;
    }
    Tween& OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return *this;
    }
    Tween& OnUpdate(std::function<void()> f) {
        onUpdate_ = std::move(f);
        return *this;
    }
    Tween& OnStepComplete(std::function<void()> f) {
        onStep_ = std::move(f);
        return *this;
    }
    Tween& OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return *this;
    }

    // Ends the tween; with complete it first jumps to the end and calls back.
    void Kill(bool complete = false);
    void Complete();
    void Pause() { paused_ = true; }
    void Play();
    // Back to the start (delay included) and playing.
    void Restart();

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_ && !finished_; }
    bool IsComplete() const { return finished_; }
    float Duration() const { return duration_; }
    // Length of all loops; negative when endless.
    float FullDuration() const { return loops_ < 0 ? -1.0f : duration_ * float(loops_); }
    const std::string& id() const { return id_; }
    const void* target() const { return target_; }
    bool targetGone() const { return hasLife_ && life_.expired(); }

    // Advances by dt seconds; called by the manager (or the owning sequence).
    void advance(float dt);
    bool unscaled() const { return unscaled_; }
    bool inSequence() const { return inSequence_; }

protected:
    explicit Tween(float duration) : duration_(duration < 0 ? 0 : duration) {}
    virtual void captureStart() {}
    virtual void apply(float eased) = 0;
    // t is the linear progress of the current loop, 0..1.
    virtual void applyProgress(float t) { apply(easeAt(t)); }
    virtual void rewound() {}
    // Moves to `position` seconds past the delay and applies the value.
    void goTo(double position);
    float easeAt(float t) const { return ease_ == Ease::Custom && curve_ ? curve_(t) : evaluateEase(ease_, t); }
    friend class Sequence;
    friend class TweenManager;

    float duration_;
    float delay_ = 0;
    double elapsed_ = 0;  // including the delay; double so 60 frames of 1/60 s make 1 s
    int loops_ = 1;
    int completedLoops_ = 0;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = Ease::OutQuad;
    std::function<float(float)> curve_;
    std::string id_;
    const void* target_ = nullptr;
    std::weak_ptr<char> life_;
    bool hasLife_ = false;
    bool unscaled_ = false;
    bool autoKill_ = true;
    bool started_ = false;
    bool paused_ = false;
    bool finished_ = false;
    bool killed_ = false;
    bool inSequence_ = false;
    bool registered_ = false;
    std::function<void()> onStart_, onUpdate_, onStep_, onComplete_;
};

// A tween of any value type with lerp(): float, Vec2, Vec3, Color.
template <typename V>
class ValueTween : public Tween {
public:
    ValueTween(std::function<V()> get, std::function<void(V)> set, V to, float duration)
        : Tween(duration), get_(std::move(get)), set_(std::move(set)), to_(to) {}
    ValueTween& From(V from) {
        from_ = from;
        fromSet_ = true;
        return *this;
    }
    // The end value is an offset from the start value.
    ValueTween& SetRelative() {
        relative_ = true;
        return *this;
    }
    // Plays from the end value back to where the value stands at start.
    ValueTween& AsFrom() {
        asFrom_ = true;
        return *this;
    }

protected:
    void captureStart() override {
        if (!fromSet_) from_ = get_();
        if (relative_) {
            to_ = from_ + to_;
            relative_ = false;
        }
        if (asFrom_) {
            std::swap(from_, to_);
            asFrom_ = false;
        }
    }
    void apply(float e) override { set_(lerp(from_, to_, e)); }

private:
    std::function<V()> get_;
    std::function<void(V)> set_;
    V from_{}, to_;
    bool fromSet_ = false, relative_ = false, asFrom_ = false;
};

// Follows a polyline at constant speed.
class PathTween : public Tween {
public:
    PathTween(std::function<void(Vec3)> set, std::vector<Vec3> points, float duration);

protected:
    void apply(float e) override;

private:
    std::function<void(Vec3)> set_;
    std::vector<Vec3> points_;
    std::vector<float> lengths_;  // cumulative
};

// Tweens and callbacks on one timeline.
class Sequence : public Tween {
public:
    Sequence() : Tween(0) { ease_ = Ease::Linear; }
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t);  // starts with the last appended tween
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> f);
    Sequence& InsertCallback(float at, std::function<void()> f);

protected:
    void apply(float) override {}
    void applyProgress(float t) override;
    void rewound() override;
    void applyAt(float local);
    friend class Tween;

private:
    struct Item {
        float start;
        TweenPtr tween;
        std::function<void()> callback;
        bool touched = false;
    };
    std::vector<Item> items_;
    float lastStart_ = 0;
    float cursor_ = -1;  // previous local position within a loop
};

class TweenManager : public Module {
public:
    static TweenManager& get();
    void add(const TweenPtr& t);
    void update(float dt) override;
    // Kills every tween with this target without completing it (unless asked).
    int KillTarget(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    int KillById(const std::string& id, bool complete = false);
    int RestartById(const std::string& id);
    std::size_t activeCount() const;
    void sceneUnloading() override;

private:
    std::vector<TweenPtr> tweens_;
};

// Registers a new tween with the manager so that it starts on the next update.
template <typename T, typename... A>
std::shared_ptr<T> makeTween(A&&... args) {
    auto t = std::shared_ptr<T>(new T(std::forward<A>(args)...));
    TweenManager::get().add(t);
    return t;
}

}  // namespace fr
