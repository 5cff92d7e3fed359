#pragma once
// One actor's rules as a table: the tag of the other party -> the member
// function that is the rule for a contact, and the one for a trigger overlap
// (either may be absent). Tags are compared exactly, case included; a tag
// without a rule does nothing. Each actor keeps one table and hands the
// engine's two entry points to it.
#include <initializer_list>
#include <string_view>
#include <vector>

namespace game {

// How two colliders met: they touched, or one entered the other's trigger.
enum class Meeting { Contact, Overlap };

template <typename Self>
class TagRules {
public:
    using Rule = void (Self::*)();
    struct Row {
        std::string_view tag;
        Rule onContact = nullptr;
        Rule onTrigger = nullptr;
    };

    // The first row of a tag is its only row.
    TagRules(std::initializer_list<Row> rows) : rows_(rows) {}

    // Runs the rule of `tag` for this way of meeting on `self`; false when
    // there is none.
    bool run(Self& self, std::string_view tag, Meeting how) const {
        for (const Row& row : rows_) {
            if (row.tag != tag) continue;
            Rule rule = how == Meeting::Contact ? row.onContact : row.onTrigger;
            if (!rule) return false;
            (self.*rule)();
            return true;
        }
        return false;
    }

private:
    // A dozen rows at most: a scan beats hashing the tag.
    std::vector<Row> rows_;
};

}  // namespace game
