// Remote configuration answers: the bytes are the body of a fetch; its
// values are read as the game reads them (the promotion list, the log
// lines naming every key), and no log line may hold a line break.
#include <cstdlib>

#include "fuzz/FuzzSupport.hpp"
#include "game/services/AdsInfor.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fr::log::setSink([](const std::string& line) {
        if (line.find_first_of("\r\n") != std::string::npos) std::abort();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    std::map<std::string, std::string> values;
    if (!fr::remote::parseValues(std::string(reinterpret_cast<const char*>(data), size), values, "fuzz")) return 0;
    for (auto& [key, value] : values) {
        fr::log::info("key: ", key, " = ", value);
        for (const auto& e : game::AdsInfor::ParseList(value)) (void)e.ToJson();
    }
    return 0;
}
