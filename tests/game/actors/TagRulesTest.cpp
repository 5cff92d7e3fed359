// The tag table the actors choose their rules by: exact tags, separate
// columns for contacts and trigger overlaps, nothing for a tag it lacks.
#include <gtest/gtest.h>

#include <string>

#include "game/actors/TagRules.hpp"

using game::Meeting;

namespace {

// Records which rule ran.
struct Recorder {
    std::string ran;
    void touch() { ran += "touch;"; }
    void enter() { ran += "enter;"; }
    void both() { ran += "both;"; }
    void later() { ran += "later;"; }
};

const game::TagRules<Recorder> kRules{
    {"bar", &Recorder::touch},
    {"drop", nullptr, &Recorder::enter},
    {"obj", &Recorder::touch, &Recorder::enter},
    {"bom", &Recorder::both, &Recorder::both},
    {"bar", &Recorder::later, &Recorder::later},  // a second row for a tag is never reached
};

struct Case {
    const char* tag;
    Meeting how;
    const char* ran;  // "" when nothing may run
};

TEST(TagRules, RunsTheRuleOfTheTagForTheWayOfMeetingOnly) {
    const Case cases[] = {
        {"bar", Meeting::Contact, "touch;"}, {"bar", Meeting::Overlap, ""},  // the first row holds: no trigger rule
        {"drop", Meeting::Contact, ""},      {"drop", Meeting::Overlap, "enter;"}, {"obj", Meeting::Contact, "touch;"},
        {"obj", Meeting::Overlap, "enter;"}, {"bom", Meeting::Contact, "both;"},   {"bom", Meeting::Overlap, "both;"},
        {"stone", Meeting::Contact, ""},                                     // no row at all
        {"stone", Meeting::Overlap, ""},     {"Bar", Meeting::Contact, ""},  // exact, case included
        {"ba", Meeting::Contact, ""},        {"bar ", Meeting::Contact, ""},       {"", Meeting::Contact, ""},
        {"", Meeting::Overlap, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.tag + (c.how == Meeting::Contact ? "' contact" : "' overlap"));
        Recorder r;
        EXPECT_EQ(kRules.run(r, c.tag, c.how), *c.ran != '\0');
        EXPECT_EQ(r.ran, c.ran);
    }
}

TEST(TagRules, AnEmptyTableDoesNothing) {
    const game::TagRules<Recorder> none{};
    Recorder r;
    EXPECT_FALSE(none.run(r, "man", Meeting::Contact));
    EXPECT_FALSE(none.run(r, "man", Meeting::Overlap));
    EXPECT_EQ(r.ran, "");
}

}  // namespace
