/*
 * Plays a JSON list of timed finger actions by injecting fingers into the Input queue. load()
 * checks the whole document and fills events_, play() sets the start time, and update() starts the
 * events that are due and advances the gestures that last several frames. Points stay in reference
 * pixels, or as names looked up through the installed targets when their event starts, and become
 * logical screen pixels just before injection. Running gestures refer to events_ by index, so
 * stop() must clear them before events_ changes.
 */
#include "engine/input/ScriptedInput.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"

namespace fr {

namespace {

// load() casts the position in this list to Event::Kind, so the order here must match that enum.
constexpr const char* kActions[] = {"tap", "drag", "pinch", "down", "move", "up", "trace"};
constexpr int kActionCount = int(std::size(kActions));
constexpr int kMaxFinger = 9;

// Installed once by the program: they stay while the input is reset.
struct InstalledTargets {
    static constexpr bool kKeptOnReset = true;
    ScriptTargets targets;
};
ScriptTargets& installedTargets() { return Engine::state<InstalledTargets>().targets; }

// A point's JSON: [x, y] or "@Path".
bool isName(const Json& j) { return j.is_string() && j.get<std::string>().size() > 1 && j.get<std::string>()[0] == '@'; }

// Finger id for an event that manages its own fingers; `which` is 0, or 1 for a pinch's second
// finger. Event 3 gets 1006 and 1007. Starting at 1000 keeps these ids apart from the script's
// finger numbers 0 to 9.
std::int64_t gestureKey(std::size_t event, int which) { return 1000 + 2 * std::int64_t(event) + which; }

// Checks single values for load(). point() and positive() leave the reason for a failure in
// `problem`; number() does not, so its caller words the error.
struct Parser {
    std::string problem;

    bool number(const Json& j, double& out) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) return false;
        out = j.get<double>();
        return true;
    }
    template <typename P>
    std::optional<P> point(const Json& j, const char* what) {
        // "@A/B" is kept as the path "A/B" with no position yet. A lone "@" is not a name and
        // fails as a bad point below.
        if (isName(j)) return P{{}, j.get<std::string>().substr(1)};
        double x, y;
        if (!j.is_array() || j.size() != 2 || !number(j[0], x) || !number(j[1], y)) {
            problem = std::string(what) + " must be [x, y] or \"@Path/To/Object\"";
            return std::nullopt;
        }
        // The edges count as inside, so x = 720 and y = 1280 are accepted.
        if (x < 0 || y < 0 || x > Screen::kReferenceWidth || y > Screen::kReferenceHeight) {
            problem = std::string(what) + " lies outside the 720x1280 screen";
            return std::nullopt;
        }
        return P{Vec2{float(x), float(y)}, {}};
    }
    // Zero is refused too: stepGesture() divides by the duration.
    bool positive(const Json& o, const char* key, double& out) {
        if (!o.contains(key) || !number(o[key], out) || out <= 0) {
            problem = std::string("\"") + key + "\" must be a number above 0";
            return false;
        }
        return true;
    }
};

}  // namespace

ScriptedInput& ScriptedInput::instance() { return Engine::state<ScriptedInput>(); }

// Hands back the targets that were installed before, so a caller can restore them.
ScriptTargets ScriptedInput::setTargets(ScriptTargets t) { return std::exchange(installedTargets(), std::move(t)); }

// Each axis is scaled on its own: on a 360x640 screen the reference point (720, 640) becomes (360,
// 320).
Vec2 ScriptedInput::toScreen(Vec2 ref) {
    return {ref.x * float(Screen::width()) / float(Screen::kReferenceWidth),
            ref.y * float(Screen::height()) / float(Screen::kReferenceHeight)};
}

// The inverse of toScreen(); the recorder uses it to write positions that a replay maps back.
Vec2 ScriptedInput::toReference(Vec2 screen) {
    return {screen.x * float(Screen::kReferenceWidth) / float(Screen::width()),
            screen.y * float(Screen::kReferenceHeight) / float(Screen::height())};
}

bool ScriptedInput::load(const Json& doc, const std::string& file) {
    // Must come before the clear: stop() looks up the running gestures' events in events_.
    stop();
    events_.clear();
    next_ = 0;
    failed_ = false;
    file_ = file;
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) {
        log::err(file, ": expected {\"events\": [...]}");
        return false;
    }
    // Events are collected here and moved to events_ only when all have passed, so a bad script
    // leaves nothing to play.
    std::vector<Event> out;
    double last = 0;
    Parser p;
    for (std::size_t i = 0; i < doc["events"].size(); ++i) {
        const Json& j = doc["events"][i];
        auto fail = [&](const std::string& what) {
            log::err(file, ": event ", i, ": ", what);
            return false;
        };
        if (!j.is_object()) return fail("expected an object");
        Event e;
        if (!j.contains("at") || !p.number(j["at"], e.at) || e.at < 0) return fail("\"at\" must be a time in seconds, 0 or more");
        // update() looks only at the next event, so one out of order would hold up those behind
        // it. Equal times are fine.
        if (e.at < last) return fail("\"at\" goes back in time (events must be in time order)");
        last = e.at;
        const char* action = nullptr;
        // The loop goes on after a match so that a second action in the same event is found and
        // refused.
        for (int k = 0; k < kActionCount; ++k) {
            if (!j.contains(kActions[k])) continue;
            if (action) return fail(std::string("both \"") + action + "\" and \"" + kActions[k] + "\"");
            action = kActions[k];
            e.kind = Event::Kind(k);
        }
        if (!action) return fail("no action (tap, drag, pinch, down, move, up or trace)");
        // Each case adds the optional or extra fields its action takes; whatever is not in this
        // set at the end is refused, which catches misspelt names.
        std::set<std::string> allowed{"at", action};
        const Json& a = j[action];
        switch (e.kind) {
            case Event::Tap:
            case Event::Down:
            case Event::Move:
            case Event::Up: {
                auto pt = p.point<Point>(a, action);
                if (!pt) return fail(p.problem);
                e.points = {*pt};
                allowed.insert("finger");
                if (j.contains("finger")) {
                    if (!j["finger"].is_number_integer() || j["finger"].get<int>() < 0 || j["finger"].get<int>() > kMaxFinger)
                        return fail("\"finger\" must be an integer from 0 to 9");
                    e.finger = j["finger"].get<int>();
                }
                break;
            }
            case Event::Drag: {
                if (!a.is_array() || a.size() < 2) return fail("\"drag\" must list at least two points");
                for (auto& q : a) {
                    auto pt = p.point<Point>(q, "a drag point");
                    if (!pt) return fail(p.problem);
                    e.points.push_back(*pt);
                }
                allowed.insert("duration");
                if (!p.positive(j, "duration", e.duration)) return fail(p.problem);
                break;
            }
            case Event::Pinch: {
                if (!a.is_object()) return fail("\"pinch\" must be {\"center\", \"from\", \"to\", \"duration\"}");
                // A pinch has its duration inside its own object, so its fields are checked here;
                // a "duration" beside "at" is refused as unknown.
                for (auto& [k, v] : a.items())
                    if (k != "center" && k != "from" && k != "to" && k != "duration")
                        return fail("unknown pinch field \"" + k + "\"");
                if (!a.contains("center")) return fail("\"pinch\" needs a \"center\"");
                auto c = p.point<Point>(a["center"], "the pinch centre");
                if (!c) return fail(p.problem);
                double from, to;
                if (!p.positive(a, "from", from) || !p.positive(a, "to", to) || !p.positive(a, "duration", e.duration))
                    return fail(p.problem);
                // "from" and "to" are the distances between the two fingers, in reference pixels.
                e.points = {*c};
                e.from = float(from);
                e.to = float(to);
                break;
            }
            case Event::Trace: {
                if (!a.is_string() || a.get<std::string>().empty()) return fail("\"trace\" must name what to trace (\"dots\")");
                e.trace = a.get<std::string>();
                allowed.insert("duration");
                if (!p.positive(j, "duration", e.duration)) return fail(p.problem);
                break;
            }
        }
        for (auto& [k, v] : j.items())
            if (!allowed.count(k)) return fail("unknown field \"" + k + "\"");
        out.push_back(std::move(e));
    }
    events_ = std::move(out);
    return true;
}

bool ScriptedInput::loadFile(const std::string& path) {
    // Only a regular file: reading a directory throws, and a FIFO blocks.
    std::error_code ec;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, ec)) in.open(path);
    if (!in.is_open()) {
        // A failed load also drops the script loaded before, again stopping it while its events
        // still exist.
        stop();
        events_.clear();
        log::err(path, ": cannot read the input script");
        return false;
    }
    // With exceptions turned off, bad JSON comes back as a discarded value instead of throwing.
    Json doc = Json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
        stop();
        events_.clear();
        log::err(path, ": the input script is not valid JSON");
        return false;
    }
    return load(doc, path);
}

// Plays from the first event, with each "at" counted from startTime. With no events loaded,
// nothing starts playing.
void ScriptedInput::play(double startTime) {
    stop();
    start_ = startTime;
    next_ = 0;
    failed_ = false;
    playing_ = !events_.empty();
}

void ScriptedInput::play() { play(Time::time()); }

// Cancels the fingers of running gestures and those held by "down". The loaded events stay, so
// play() can run them again.
void ScriptedInput::stop() {
    for (auto& g : gestures_) {
        const Event& e = events_[g.event];
        Input::injectFingerCancel(FingerSource::Script, gestureKey(g.event, 0));
        if (e.kind == Event::Pinch) Input::injectFingerCancel(FingerSource::Script, gestureKey(g.event, 1));
    }
    for (int f : heldFingers_) Input::injectFingerCancel(FingerSource::Script, f);
    gestures_.clear();
    heldFingers_.clear();
    playing_ = false;
}

// The last event having started is not enough: a drag or pinch may still be under way. A failed
// play counts as finished.
bool ScriptedInput::isFinished() const { return failed_ || (next_ >= events_.size() && gestures_.empty()); }

// The point at a fraction of the path's length, so speed is constant across corners. For (0,0),
// (100,0), (100,50) the length is 150; 0.8 wants 120, the first segment uses up 100, and 20 of the
// next 50 gives (100,20). The recorder relies on the same function to test whether a drag replays
// faithfully.
Vec2 ScriptedInput::along(const std::vector<Vec2>& points, double fraction) {
    if (points.empty()) return {};
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i) total += Vec2::distance(points[i - 1], points[i]);
    float want = total * float(std::clamp(fraction, 0.0, 1.0));
    for (std::size_t i = 1; i < points.size(); ++i) {
        float seg = Vec2::distance(points[i - 1], points[i]);
        // Repeated points make segments of length 0; skipping them avoids dividing by zero.
        if (want <= seg && seg > 0) return lerp(points[i - 1], points[i], want / seg);
        want -= seg;
    }
    // Reached when all points coincide, or when rounding leaves a little distance over after the
    // last segment.
    return points.back();
}

// Finds an event's points, in reference pixels, at the moment it starts. A gesture keeps the
// result, so a drag does not follow an object that moves later. Returns nothing, with an error
// line, when a name or trace cannot be found.
std::optional<std::vector<Vec2>> ScriptedInput::resolve(std::size_t index) {
    const Event& e = events_[index];
    const ScriptTargets& t = installedTargets();
    std::vector<Vec2> out;
    if (e.kind == Event::Trace) {
        auto pts = t.trace ? t.trace(e.trace) : std::nullopt;
        // Without a second point there would be no path to move along.
        if (!pts || pts->size() < 2) {
            log::err(file_, ": event ", index, ": trace \"", e.trace, "\" ",
                     !t.trace ? "cannot be resolved here"
                     : !pts   ? "does not resolve"
                              : "has fewer than two points");
            return std::nullopt;
        }
        return pts;
    }
    for (const Point& p : e.points) {
        if (p.path.empty()) {
            out.push_back(p.at);
            continue;
        }
        auto at = t.object ? t.object(p.path) : std::nullopt;
        if (!at) {
            log::err(file_, ": event ", index, ": \"@", p.path, "\" ", t.object ? "does not resolve" : "cannot be resolved here");
            return std::nullopt;
        }
        out.push_back(*at);
    }
    return out;
}

// Moves one gesture to time t, in seconds from the start of the play, and returns true when it has
// ended so that update() drops it.
bool ScriptedInput::stepGesture(const Gesture& g, double t) {
    const Event& e = events_[g.event];
    // An event at 2 with duration 0.5 is halfway, f = 0.5, at t = 2.25.
    double f = (t - e.at) / e.duration;
    // The margin keeps rounding from delaying the end by a frame. A late frame gives f above 1;
    // the clamps then put the fingers exactly at the end before they lift.
    bool done = f >= 1 - 1e-9;
    if (e.kind != Event::Pinch) {
        Vec2 p = toScreen(along(g.points, f));
        Input::injectFingerMove(FingerSource::Script, gestureKey(g.event, 0), p);
        if (done) Input::injectFingerUp(FingerSource::Script, gestureKey(g.event, 0), p);
    } else {
        // From 200 to 400, halfway gives 300: one finger 150 reference pixels to each side of the
        // centre.
        float d = lerp(e.from, e.to, float(std::clamp(f, 0.0, 1.0)));
        Vec2 c = g.points[0];
        Vec2 a = toScreen(c - Vec2{d / 2, 0}), b = toScreen(c + Vec2{d / 2, 0});
        Input::injectFingerMove(FingerSource::Script, gestureKey(g.event, 0), a);
        Input::injectFingerMove(FingerSource::Script, gestureKey(g.event, 1), b);
        if (done) {
            Input::injectFingerUp(FingerSource::Script, gestureKey(g.event, 0), a);
            Input::injectFingerUp(FingerSource::Script, gestureKey(g.event, 1), b);
        }
    }
    return done;
}

void ScriptedInput::update(double now) {
    if (!playing_) return;
    double t = now - start_;
    // Gestures already under way move first, then what starts this frame.
    std::erase_if(gestures_, [&](const Gesture& g) { return stepGesture(g, t); });
    // A slow frame may make several events due; they all start now, in script order. A gesture
    // started here takes its first step on the next update.
    while (next_ < events_.size() && events_[next_].at <= t + 1e-9) {
        std::size_t i = next_++;
        const Event& e = events_[i];
        auto points = resolve(i);
        if (!points) {
            // What the script meant from here on is unknown: lift its fingers and end.
            stop();
            failed_ = true;
            return;
        }
        Vec2 p = toScreen(points->front());
        switch (e.kind) {
            case Event::Tap:
                // The release waits for the next frame: the queue never lets a
                // finger go down and up within one.
                Input::injectFingerDown(FingerSource::Script, gestureKey(i, 0), p);
                Input::injectFingerUp(FingerSource::Script, gestureKey(i, 0), p);
                break;
            case Event::Drag:
            case Event::Trace:
                Input::injectFingerDown(FingerSource::Script, gestureKey(i, 0), p);
                // `points` is moved away here, which is why the first point was read into `p`
                // above.
                gestures_.push_back({i, std::move(*points)});
                break;
            case Event::Pinch: {
                Vec2 c = points->front();
                Input::injectFingerDown(FingerSource::Script, gestureKey(i, 0), toScreen(c - Vec2{e.from / 2, 0}));
                Input::injectFingerDown(FingerSource::Script, gestureKey(i, 1), toScreen(c + Vec2{e.from / 2, 0}));
                gestures_.push_back({i, std::move(*points)});
                break;
            }
            case Event::Down:
                Input::injectFingerDown(FingerSource::Script, e.finger, p);
                // A repeated "down" must not list the finger twice; the list is what stop()
                // cancels.
                if (std::find(heldFingers_.begin(), heldFingers_.end(), e.finger) == heldFingers_.end())
                    heldFingers_.push_back(e.finger);
                break;
            case Event::Move:
                Input::injectFingerMove(FingerSource::Script, e.finger, p);
                break;
            case Event::Up:
                Input::injectFingerUp(FingerSource::Script, e.finger, p);
                std::erase(heldFingers_, e.finger);
                break;
        }
    }
    // Fingers held by "down" do not keep the play going; they stay listed for stop().
    if (isFinished()) playing_ = false;
}

// Lists the object and trace names a script uses, with the index of the event each is in. It reads
// the raw document without load()'s checks, so parts of the wrong shape are skipped. Object names
// keep their "@"; the last field is true for a trace.
std::vector<ScriptedInput::Name> ScriptedInput::namesIn(const Json& doc) {
    std::vector<Name> out;
    if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array()) return out;
    for (std::size_t i = 0; i < doc["events"].size(); ++i) {
        const Json& e = doc["events"][i];
        if (!e.is_object()) continue;
        auto add = [&](const Json& p) {
            if (isName(p)) out.push_back({i, p.get<std::string>(), false});
        };
        for (const char* k : {"tap", "down", "move", "up"})
            if (e.contains(k)) add(e[k]);
        if (e.contains("drag") && e["drag"].is_array())
            for (auto& p : e["drag"]) add(p);
        if (e.contains("pinch") && e["pinch"].is_object() && e["pinch"].contains("center")) add(e["pinch"]["center"]);
        if (e.contains("trace") && e["trace"].is_string()) out.push_back({i, e["trace"].get<std::string>(), true});
    }
    return out;
}

}  // namespace fr
