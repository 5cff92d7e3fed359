// The save file: the bytes are prefs.json; the store opens it (or sets it
// aside), the game reads its progress, writes a key and reopens what it
// wrote, which must hold that key.
#include <cstdlib>

#include "fuzz/FuzzSupport.hpp"
#include "game/services/Tamblocrossinstall.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::isolate();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string dir = fuzz::path("save");
    std::error_code ec;
    fuzz::fs::remove_all(dir, ec);
    fuzz::fs::create_directories(dir, ec);
    fuzz::writeFile(dir + "/prefs.json", data, size);
    fr::Prefs::open(dir);
    (void)game::SectionSettings::CurrentLevel();
    (void)game::SectionSettings::SoundEnable();
    for (int i = 0, n = game::Tamblocrossinstall::CrossAdsTotal(); i < n; ++i) (void)game::Tamblocrossinstall::StoredRecord(i);
    fr::Prefs::SetInt("FuzzKey", 7);
    fr::Prefs::SetString("FuzzText", std::string(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64)));
    fr::Prefs::close();
    fr::Prefs::open(dir);
    if (fr::Prefs::GetInt("FuzzKey") != 7) std::abort();
    fr::Prefs::close();
    return 0;
}
