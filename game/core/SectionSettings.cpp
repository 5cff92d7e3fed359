/*
 * Keeps progress and the sound switch as integers in Prefs, with each getter supplying the value
 * to use while nothing is stored.
 */
#include "game/core/SectionSettings.hpp"

#include "engine/platform/Prefs.hpp"

namespace game {

bool SectionSettings::GetBool(const std::string& key, bool def) { return fr::Prefs::GetInt(key, def ? 1 : 0) == 1; }
void SectionSettings::SetBool(const std::string& key, bool value) { fr::Prefs::SetInt(key, value ? 1 : 0); }

bool SectionSettings::SoundEnable() { return GetBool(SoundKey, true); }
void SectionSettings::SetSoundEnable(bool on) { SetBool(SoundKey, on); }
int SectionSettings::LastLevel() { return fr::Prefs::GetInt(LastLevelKey, 1); }
void SectionSettings::SetLastLevel(int level) { fr::Prefs::SetInt(LastLevelKey, level); }
bool SectionSettings::IsWinAll() { return GetBool(WinAll, false); }
void SectionSettings::SetIsWinAll(bool won) { SetBool(WinAll, won); }
// With neither key stored this gives 1, the default of LastLevel. Once a current level is saved,
// changes to the last level no longer affect it.
int SectionSettings::CurrentLevel() { return fr::Prefs::GetInt(CurrentLevelkey, LastLevel()); }
void SectionSettings::SetCurrentLevel(int level) { fr::Prefs::SetInt(CurrentLevelkey, level); }

}  // namespace game
