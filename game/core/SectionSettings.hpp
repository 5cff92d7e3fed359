#pragma once
// Typed access to the saved progress and the sound setting.
#include <string>

namespace game {

class SectionSettings {
public:
    static constexpr const char* SoundKey = "SoundKey";
    static constexpr const char* LastLevelKey = "LastLevelKey";
    static constexpr const char* CurrentLevelkey = "CurrentLevelKey";
    static constexpr const char* WinAll = "WinAllKey";

    static constexpr int TotalLevel = 101;

    static bool SoundEnable();
    static void SetSoundEnable(bool on);
    static int LastLevel();
    static void SetLastLevel(int level);
    static bool IsWinAll();
    static void SetIsWinAll(bool won);
    // Defaults to the stored last level.
    static int CurrentLevel();
    static void SetCurrentLevel(int level);

    // A stored boolean is true only when the integer is exactly 1.
    static bool GetBool(const std::string& key, bool def);
    static void SetBool(const std::string& key, bool value);
};

}  // namespace game
