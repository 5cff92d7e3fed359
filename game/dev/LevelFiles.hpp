#pragma once
// The levels and recorded plays under the data directory: Level_N.json, its
// solution Level_N.solve.json and its wrong plays Level_N.lose.json and
// Level_N.lose.<word>.json, each of which says what it ends in.
#include <string>
#include <vector>

#include "engine/data/Json.hpp"

namespace game {

std::vector<int> levelNumbersOnDisk();
std::vector<int> levelNumbersIn(const std::string& levelsDir);

// How a recorded play must end.
enum class PlayEnd { Win, Lose, Fail, NoWin };
const char* playEndName(PlayEnd end);

struct RecordedPlay {
    int level = 0;
    std::string file;  // the name under the levels folder
    bool solution = false;
};
// The solution (named even when missing) and wrong plays of every level in
// `levelsDir`, by level, solution first.
std::vector<RecordedPlay> recordedPlaysIn(const std::string& levelsDir);
// The same for one level of the data directory.
std::vector<RecordedPlay> recordedPlaysOf(int level);

// What a play file says it ends in: a solution wins; a wrong play's "expect"
// is "lose" (the losing pose), "fail" (the fail popup) or "nowin" (played
// out, not won; also when the key is absent). False, with `why`, when the
// key holds something else.
bool playEndOf(const RecordedPlay& play, const fr::Json& doc, PlayEnd& end, std::string& why);

}  // namespace game
