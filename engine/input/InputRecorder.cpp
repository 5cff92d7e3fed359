#include "engine/input/InputRecorder.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"

namespace fr {

namespace {

constexpr int kFingers = 10;  // the script's finger numbers 0..9
constexpr std::int64_t kMouseSource = -1;
constexpr float kSame = 0.02f;  // reference pixels a replayed drag may be off by

// Times round down to a microsecond: a replay then starts each event on the
// frame it was recorded in, never a frame late, and a drag's timing stays
// exact to a hundredth of a pixel.
double roundTime(double t) { return std::max(0.0, std::floor(t * 1e6) / 1e6); }
// Positions keep a hundredth of a reference pixel.
double roundCoord(float v) { return std::round(double(v) * 100) / 100; }
Vec2 roundPoint(Vec2 p) { return {float(roundCoord(p.x)), float(roundCoord(p.y))}; }
Json point(Vec2 p) { return Json::array({roundCoord(p.x), roundCoord(p.y)}); }

// Leaves out points that lie on the straight line between their neighbours.
std::vector<Vec2> simplify(const std::vector<Vec2>& in) {
    std::vector<Vec2> pts;
    for (Vec2 p : in)
        if (pts.empty() || !(pts.back() == p)) pts.push_back(p);
    if (pts.size() < 3) return pts;
    std::vector<Vec2> out{pts[0]};
    std::size_t anchor = 0;
    for (std::size_t i = 1; i + 1 < pts.size(); ++i) {
        Vec2 a = pts[anchor], b = pts[i + 1], d = b - a;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        bool straight = len > 0;
        float last = 0;
        for (std::size_t k = anchor + 1; straight && k <= i; ++k) {
            Vec2 v = pts[k] - a;
            float along = (v.x * d.x + v.y * d.y) / len;
            float off = std::fabs(v.x * d.y - v.y * d.x) / len;
            straight = off <= 0.01f && along >= last && along <= len;
            last = along;
        }
        if (!straight) {
            out.push_back(pts[i]);
            anchor = i;
        }
    }
    out.push_back(pts.back());
    return out;
}

}  // namespace

InputRecorder& InputRecorder::instance() { return Engine::state<InputRecorder>(); }

void InputRecorder::start(double startTime) {
    frameTimes_.clear();
    tracks_.clear();
    live_.clear();
    start_ = startTime;
    recording_ = true;
    warnedFull_ = false;
}

int InputRecorder::freeFinger() const {
    // A finger lifted on this very frame still holds its number: a new one
    // with the same number would have to wait a frame on replay.
    std::size_t frame = frameTimes_.size() - 1;
    bool used[kFingers] = {};
    for (const Track& t : tracks_)
        if (!t.ended || t.firstFrame + t.at.size() - 1 == frame) used[t.finger] = true;
    for (int f = 0; f < kFingers; ++f)
        if (!used[f]) return f;
    return -1;
}

void InputRecorder::begin(Key key, Vec2 pos) {
    if (live_.count(key)) follow(key, pos, true);
    int finger = freeFinger();
    if (finger < 0) {
        if (!warnedFull_) log::info("record: more than ", kFingers, " fingers at once; the extra ones are left out");
        warnedFull_ = true;
        return;
    }
    live_[key] = tracks_.size();
    tracks_.push_back({finger, frameTimes_.size() - 1, {pos}, false});
}

void InputRecorder::follow(Key key, Vec2 pos, bool ends) {
    auto it = live_.find(key);
    if (it == live_.end()) return;  // went down before the recording started
    Track& t = tracks_[it->second];
    t.at.back() = pos;
    if (ends) {
        t.ended = true;
        live_.erase(it);
    }
}

void InputRecorder::sample(double now) {
    if (!recording_) return;
    frameTimes_.push_back(now - start_);
    // A finger that reports nothing this frame stays where it was.
    for (auto& [key, index] : live_) tracks_[index].at.push_back(tracks_[index].at.back());

    for (const Input::SourcedTouch& s : Input::sourcedTouches()) {
        if (s.src == FingerSource::Script) continue;
        Key key{int(s.src), s.id};
        Vec2 pos = ScriptedInput::toReference(s.touch.position);
        switch (s.touch.phase) {
            case TouchPhase::Began:
                begin(key, pos);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                follow(key, pos, false);
                break;
            // A cancelled finger is lifted where it was.
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                follow(key, pos, true);
                break;
        }
    }
    // The mouse's left button plays as a finger.
    const Input::MouseState& m = Input::mouse();
    Key mouse{int(kMouseSource), 0};
    Vec2 pos = ScriptedInput::toReference(m.position);
    if (m.down) begin(mouse, pos);
    else if (m.held) follow(mouse, pos, false);
    else if (m.up) follow(mouse, pos, true);
}

void InputRecorder::emit(const Track& t, std::vector<std::pair<double, Json>>& out) const {
    std::vector<double> times(frameTimes_.begin() + long(t.firstFrame), frameTimes_.begin() + long(t.firstFrame + t.at.size()));
    std::vector<Vec2> at;
    for (Vec2 p : t.at) at.push_back(roundPoint(p));
    std::size_t n = at.size() - 1;
    double t0 = roundTime(times[0]);

    if (t.ended && n == 1 && at[0] == at[1]) {
        out.push_back({t0, Json{{"at", t0}, {"tap", point(at[0])}}});
        return;
    }
    // A drag: replayed, every frame must land where this one was.
    std::vector<Vec2> path = simplify(at);
    // Both ends are whole microseconds; the difference is made one too.
    double duration = std::round((roundTime(times[n]) - t0) * 1e6) / 1e6;
    bool exact = t.ended && path.size() >= 2 && duration > 0;
    for (std::size_t k = 1; exact && k <= n; ++k) {
        double f = (times[k] - t0) / duration;
        exact = (f >= 1 - 1e-9) == (k == n) && Vec2::distance(ScriptedInput::along(path, f), t.at[k]) <= kSame;
    }
    if (exact) {
        Json pts = Json::array();
        for (Vec2 p : path) pts.push_back(point(p));
        out.push_back({t0, Json{{"at", t0}, {"drag", pts}, {"duration", duration}}});
        return;
    }
    out.push_back({t0, Json{{"at", t0}, {"down", point(at[0])}, {"finger", t.finger}}});
    for (std::size_t k = 1; k < n; ++k)
        if (!(at[k] == at[k - 1])) {
            double tk = roundTime(times[k]);
            out.push_back({tk, Json{{"at", tk}, {"move", point(at[k])}, {"finger", t.finger}}});
        }
    double tn = roundTime(times[n]);
    out.push_back({tn, Json{{"at", tn}, {"up", point(at[n])}, {"finger", t.finger}}});
}

Json InputRecorder::script() const {
    std::vector<std::pair<double, Json>> events;
    for (const Track& t : tracks_) emit(t, events);
    std::stable_sort(events.begin(), events.end(), [](auto& a, auto& b) { return a.first < b.first; });
    Json list = Json::array();
    for (auto& e : events) list.push_back(std::move(e.second));
    return Json{{"events", list}};
}

std::string InputRecorder::text() const {
    Json doc = script();
    std::string out = "{\"events\": [";
    const char* sep = "\n  ";
    for (auto& e : doc["events"]) {
        out += sep + e.dump();
        sep = ",\n  ";
    }
    out += doc["events"].empty() ? "]}\n" : "\n]}\n";
    return out;
}

bool InputRecorder::write(const std::string& path) const {
    std::filesystem::path target(path);
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    std::FILE* f = std::fopen(tmp.c_str(), "wbe");
    if (!f) {
        log::err("record: cannot write ", tmp, ": ", std::strerror(errno));
        return false;
    }
    std::string data = text();
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size() && std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    int err = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        if (ok) err = errno;
        log::err("record: cannot save ", path, ": ", std::strerror(err));
        ::unlink(tmp.c_str());
        return false;
    }
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace fr
