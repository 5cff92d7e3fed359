#pragma once
// One promoted game of the cross-promotion list, its stored JSON record and
// the remote list format: entries separated by ";", each "ID-video-page-name".
#include <optional>
#include <string>
#include <vector>

namespace game {

struct AdsInfor {
    // The most promoted games kept from a remote list (and counted in the
    // save): enough for any maker, few enough to download and to scan.
    static constexpr int kMaxEntries = 16;

    int ID = 0;  // names the cached video; 0 means no entry
    std::string GameUrl;
    std::string videoUrl;
    std::string NameGame;

    // {"ID":3,"GameUrl":"…","videoUrl":"…","NameGame":"…"} in that order;
    // bytes that are not UTF-8 are written as U+FFFD.
    std::string ToJson() const;
    // A stored record; nullopt when it is not one.
    static std::optional<AdsInfor> FromJson(const std::string& text);
    // The well-formed entries of a remote list, in order; every malformed
    // entry (not four fields, an ID that is not a positive integer, an
    // address that is not http or https) is dropped with an error line, and
    // so are the entries beyond the first kMaxEntries well-formed ones.
    static std::vector<AdsInfor> ParseList(const std::string& item);
};

}  // namespace game
