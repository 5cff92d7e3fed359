// The promotion list ("ad_inhouse") and its stored records: the parser
// keeps at most the list's cap of entries with positive IDs, each entry's
// record reads back with its ID (and its text whole when it is UTF-8), and
// any text read as a stored record gives a record or none.
#include <cstdlib>

#include "fuzz/FuzzSupport.hpp"
#include "game/services/AdsInfor.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fr::log::setSink([](const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    auto list = game::AdsInfor::ParseList(text);
    if (list.size() > size_t(game::AdsInfor::kMaxEntries)) std::abort();
    for (const auto& e : list) {
        if (e.ID <= 0) std::abort();
        std::string record = e.ToJson();
        auto back = game::AdsInfor::FromJson(record);
        if (!back || back->ID != e.ID) std::abort();
        bool replaced = record.find("\xef\xbf\xbd") != std::string::npos;  // U+FFFD for bytes that are not UTF-8
        if (!replaced && (back->videoUrl != e.videoUrl || back->GameUrl != e.GameUrl || back->NameGame != e.NameGame))
            std::abort();
    }
    if (auto rec = game::AdsInfor::FromJson(text)) (void)game::AdsInfor::FromJson(rec->ToJson());
    return 0;
}
