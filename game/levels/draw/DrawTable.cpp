// Why a C++ table and not a data file: the rows decide which script types
// exist, and types must be registered before any level file is read (the
// data directory is only known once the command line is). Compiled in, the
// table cannot be missing or damaged at run time, and the validator sees
// the same types as the game.
#include "game/levels/draw/DrawTable.hpp"

#include <string>

#include "engine/data/Registry.hpp"
#include "game/levels/draw/DrawLevel.hpp"

namespace game {

namespace {

constexpr Pen None = Pen::None, Thin = Pen::Thin, Wide = Pen::Wide, Wider = Pen::Wider;
constexpr bool Own = true;

constexpr DrawRow kRows[] = {
    {2, Thin, false, Own},
    {4, Wide, false, Own},
    {6, None, false, Own},
    {7, Wide},
    {11, Thin},
    {12, None},
    {14, Wide},
    {18, Wide, false, Own},
    {19, Thin},
    {22, None},
    {25, Wide, true},
    {26, Wide, true},
    {27, Thin},
    {32, Thin},
    {33, Thin},
    {34, None},
    {35, Wide, false, Own},
    {36, Wide},
    {40, None},
    {43, None},
    {44, Thin},
    {45, Thin},
    {48, Wide},
    {50, None},
    {54, Wider},
    {55, Wide},
    {56, Thin},
    {57, Thin},
    {63, Wide},
    {66, Thin},
    {67, Thin},
    {68, None},
    {70, Wide},
    {71, Wide},
    {76, Thin},
    {77, Wide},
    {78, Wide},
    {79, Thin},
    {81, None},
    {82, Thin},
    {83, Wide},
    {86, Thin},
    {87, None, false, Own},
    {89, Wider},
    {91, None},
    {93, Thin},
    {94, Wider},
    {97, Thin},
    {98, None},
    {100, Wider},
    {101, Thin},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const DrawRow& row : kRows) {
        if (row.ownRule) continue;
        const DrawRow* r = &row;
        fr::Registry::get().defineVariant<DrawLevel>("Level_" + std::to_string(row.level), [r](DrawLevel& l) { l.row = r; });
    }
    return true;
}();

}  // namespace

std::span<const DrawRow> drawRows() { return kRows; }

const DrawRow* drawRow(int level) {
    for (const DrawRow& row : kRows)
        if (row.level == level) return &row;
    return nullptr;
}

}  // namespace game
