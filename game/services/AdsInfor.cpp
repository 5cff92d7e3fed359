/*
 * Turns promoted-game records into JSON and back, and parses the remote list. The two readers
 * differ in strictness: FromJson rejects a whole record on one bad value, while ParseList drops
 * only the bad entry, logs why and carries on.
 */
#include "game/services/AdsInfor.hpp"

#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/data/Json.hpp"
#include "engine/platform/Http.hpp"

namespace game {

namespace {

// Empty pieces are kept, so "a;" gives "a" and "", and an empty string gives one empty piece.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// The whole text must be used up: "12" passes, while "12x", "", "0", "-3" and a number too large
// for int fail.
bool positiveInt(const std::string& s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && out > 0;
}

}  // namespace

std::string AdsInfor::ToJson() const {
    nlohmann::ordered_json j;
    j["ID"] = ID;
    j["GameUrl"] = GameUrl;
    j["videoUrl"] = videoUrl;
    j["NameGame"] = NameGame;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<AdsInfor> AdsInfor::FromJson(const std::string& text) {
    fr::Json j = fr::Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    // A missing key is accepted and leaves the string empty; a value of another type fails the
    // record.
    auto str = [&](const char* k, std::string& out) {
        if (!j.contains(k)) return true;
        if (!j[k].is_string()) return false;
        out = j[k].get<std::string>();
        return true;
    };
    AdsInfor a;
    if (!j.contains("ID") || !j["ID"].is_number_integer()) return std::nullopt;
    // Read wide and range-checked first, so the narrowing to int cannot change the value.
    auto id = j["ID"].get<long long>();
    if (id <= 0 || id > 0x7fffffff) return std::nullopt;
    a.ID = int(id);
    if (!str("GameUrl", a.GameUrl) || !str("videoUrl", a.videoUrl) || !str("NameGame", a.NameGame)) return std::nullopt;
    return a;
}

std::vector<AdsInfor> AdsInfor::ParseList(const std::string& item) {
    std::vector<AdsInfor> out;
    int n = 0, beyond = 0;
    for (const std::string& piece : split(item, ';')) {
        ++n;
        if (piece.empty()) continue;  // a trailing ";"
        // Tested before the entry is parsed, so once 16 are kept even malformed pieces are just
        // counted.
        if (int(out.size()) == kMaxEntries) {
            ++beyond;
            continue;
        }
        // A hyphen inside an address or name makes a fifth field, so such an entry is dropped.
        auto f = split(piece, '-');
        auto drop = [&](const std::string& why) { fr::log::err("ad_inhouse: entry ", n, " \"", piece, "\" dropped: ", why); };
        if (f.size() != 4) {
            drop("it needs four fields separated by \"-\"");
            continue;
        }
        AdsInfor a;
        if (!positiveInt(f[0], a.ID)) {
            drop("its ID is not a positive integer");
            continue;
        }
        a.videoUrl = f[1];
        a.GameUrl = f[2];
        a.NameGame = f[3];
        if (!fr::http::isWebAddress(a.videoUrl) || !fr::http::isWebAddress(a.GameUrl)) {
            drop("its addresses must be http or https");
            continue;
        }
        out.push_back(std::move(a));
    }
    if (beyond > 0) fr::log::err("ad_inhouse: ", beyond, " entries beyond the first ", kMaxEntries, " dropped");
    return out;
}

}  // namespace game
