/*
 * Turns the JSON form of an action list into callable closures. Each entry is parsed and checked
 * against the type registry at load time, so an unknown type, an unknown handler or a mismatched
 * argument fails the read instead of a later press. Entries without a target look up their
 * component at each run, while targeted ones are bound once, in a deferred step that fills a slot
 * reserved during parsing.
 */
#include "game/ui/ActionList.hpp"

#include "engine/data/Registry.hpp"

namespace fr {

namespace {
bool readOne(const Json& b, LoadContext& c, game::ActionList& out) {
    std::string call, target;
    int arg = 0;
    bool hasArg = false;
    if (b.is_string()) {
        call = b.get<std::string>();
    } else if (b.is_object() && b.contains("call") && b["call"].is_string()) {
        call = b["call"].get<std::string>();
        if (b.contains("target")) {
            if (!b["target"].is_string()) {
                c.fail("expected an object path as target");
                return false;
            }
            target = b["target"].get<std::string>();
        }
        if (b.contains("arg")) {
            if (!b["arg"].is_number_integer()) {
                c.fail("expected an integer arg");
                return false;
            }
            arg = b["arg"].get<int>();
            hasArg = true;
        }
    } else {
        c.fail("expected \"Type.Handler\" or {\"call\": ...}");
        return false;
    }
    // "Type.Handler(3)" carries its argument inline.
    if (auto open = call.find('('); open != std::string::npos && call.back() == ')') {
        try {
            // With "Type.Handler(3)", open is 12 and the size is 15, so one character from index
            // 13 is read: "3". Empty parentheses or a number too large for int make stoi throw,
            // which fails the read. An inline argument replaces one given under "arg".
            arg = std::stoi(call.substr(open + 1, call.size() - open - 2));
        } catch (...) {
            c.fail("bad argument in \"" + call + "\"");
            return false;
        }
        hasArg = true;
        call = call.substr(0, open);
    }
    auto dot = call.find('.');
    if (dot == std::string::npos) {
        c.fail("expected \"Type.Handler\", got \"" + call + "\"");
        return false;
    }
    std::string type = call.substr(0, dot), name = call.substr(dot + 1);
    const TypeInfo* info = Registry::get().find(type);
    if (!info) {
        c.fail("unknown type \"" + type + "\"");
        return false;
    }
    auto h = info->handlers.find(name);
    if (h == info->handlers.end()) {
        c.fail("unknown handler \"" + call + "\"");
        return false;
    }
    if (hasArg && !h->second.callInt) {
        c.fail("handler \"" + call + "\" takes no argument");
        return false;
    }
    if (!hasArg && !h->second.call) {
        c.fail("handler \"" + call + "\" needs an integer argument");
        return false;
    }
    auto handler = h->second;
    auto call1 = [handler, hasArg, arg](Component* comp) {
        if (hasArg) handler.callInt(comp, arg);
        else handler.call(comp);
    };
    // With climb set, the nearest object holding a live instance wins, and on one object the first
    // matching component. Without it only the starting object is searched, so a targeted call
    // never lands on an ancestor.
    auto findFrom = [info](GameObject* g, bool climb) -> Component* {
        for (; g; g = climb ? g->parentObject() : nullptr)
            for (auto& cc : g->components())
                if (info->isInstance(cc.get()) && !cc->destroying()) return cc.get();
        return nullptr;
    };
    if (target.empty()) {
        // Found when it runs, on the holder or above it.
        out.actions.emplace_back([call1, findFrom](GameObject* self) {
            // If neither the holder nor an ancestor has the component, the action does nothing.
            if (Component* comp = findFrom(self, true)) call1(comp);
        });
        return true;
    }
    // The empty entry keeps the action in its written order. The deferred step goes by index
    // because later entries may reallocate the vector, and it holds the list by reference, so the
    // list must stay at the same address until targets are resolved.
    size_t slot = out.actions.size();
    out.actions.emplace_back();
    std::string obj = c.objectPath, field = c.field;
    c.resolveLater(target, [&out, slot, info, call1, findFrom, target, obj, field](LoadContext& ctx) {
        // Restores the location saved at parse time, so that a failure here is reported against
        // the field that held the entry.
        ctx.objectPath = obj;
        ctx.field = field;
        GameObject* start = ctx.resolve(target);
        if (!start) {
            ctx.fail("unknown path \"" + target + "\"");
            return;
        }
        Component* comp = findFrom(start, false);
        if (!comp) {
            ctx.fail("no " + info->name + " on \"" + target + "\"");
            return;
        }
        Ref<Component> ref(comp);
        // The reference is tested at each run, so the action is skipped once its target component
        // is gone.
        out.actions[slot] = [ref, call1](GameObject*) {
            if (ref) call1(ref.get());
        };
    });
    return true;
}
}  // namespace

// A lone string or object counts as a list of one, and null gives an empty list. Old actions are
// cleared first, so reading replaces them; a failed read keeps the entries parsed before the bad
// one.
bool FieldCodec<game::ActionList>::read(const Json& j, LoadContext& c, game::ActionList& out) {
    out.actions.clear();
    if (j.is_null()) return true;
    if (j.is_array()) {
        out.actions.reserve(j.size());
        for (auto& b : j)
            if (!readOne(b, c, out)) return false;
        return true;
    }
    return readOne(j, c, out);
}

}  // namespace fr
