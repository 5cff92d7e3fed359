/*
 * Turns JSON descriptions of objects into live GameObject trees. Instantiate and BuildScene create
 * a LoadContext and have Build::node walk the description, creating objects depth first, reading
 * fields through the registry and queuing references as fixups. A node naming a prefab is laid
 * over that prefab's document and goes through instantiate again, with a context linked to the
 * outer one. Fixups run once a tree stands, then the outermost load runs the registered checks on
 * the components gathered from all nested prefabs. Awake is held throughout, and a failure at one
 * of these stages destroys what was built before the hold is released.
 */
#include "engine/data/Loader.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"

namespace fr {

// With an outer context nothing is logged here: the message, prefixed with this place, goes to the
// outer context, which is thereby marked failed too. The outermost one logs the whole chain, such
// as "scenes/A.json: Bar: prefab: b.json: Bar/Icon: tag: expected a string".
void LoadContext::fail(const std::string& message) {
    if (failed) return;
    failed = true;
    std::string where = file;
    if (!objectPath.empty()) where += ": " + objectPath;
    if (!field.empty()) where += ": " + field;
    if (outer) outer->fail(where + ": " + message);
    else log::err(where, ": ", message);
}

// "Canvas/Bar" splits into the root name "Canvas" and the rest "Bar", while a path without a slash
// names the root itself. When a matching root lacks the rest of the path, the search goes on,
// because several roots may share a name.
static GameObject* findIncludingInactive(const std::string& path) {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (auto& r : World::get().roots()) {
        if (r->name != head || r->destroying()) continue;
        GameObject* g = slash == std::string::npos ? r.get() : r->Find(path.substr(slash + 1));
        if (g) return g;
    }
    return nullptr;
}

// Returns null both for an empty path and for one that leads nowhere; reporting is left to the
// caller.
GameObject* LoadContext::resolve(const std::string& path) const {
    if (path.empty()) return nullptr;
    if (path[0] == '/') return findIncludingInactive(path.substr(1));
    if (path[0] == '~') {  // from the root of the outermost tree being built
        GameObject* top = root;
        // The last root found on the way out wins, so top ends as the root of the outermost
        // context that has one. A context whose own root is still being built has none yet and is
        // passed over.
        for (const LoadContext* c = outer; c; c = c->outer)
            if (c->root) top = c->root;
        // "~" and "~/" both mean top itself, "~/Bar" looks up "Bar" below it, and "~Bar" is
        // refused because a slash must follow the tilde.
        if (!top || (path.size() > 1 && path[1] != '/')) return nullptr;
        return path.size() <= 2 ? top : top->Find(path.substr(2));
    }
    // Without a root, as during the fixups of a scene, the first path segment has to name a scene
    // root.
    if (!root) return findIncludingInactive(path);
    if (path == ".") return root;
    return root->Find(path);
}

namespace {

// Declared ahead because Build::node and instantiate call each other: a prefab inside a
// description is a full load of its own.
GameObject* instantiate(const Json& root, Transform* parent, const std::string& file, LoadContext* outer);

// A node key outside this set fails the load, so a new object key must be added here as well as
// read in Build.
const std::set<std::string> kObjectKeys = {"name",     "tag",   "layer", "active",     "position", "anchoredPosition",
                                           "rotation", "scale", "rect",  "components", "children", "events",
                                           "prefab"};
const std::set<std::string> kEvents = {"down", "up", "click", "beginDrag", "drag", "endDrag"};
// The top object has depth 0 and depth 64 is still accepted. A prefab instance adds one level of
// its own, since its root starts one below the node that names it.
constexpr int kMaxDepth = 64;           // objects inside objects, prefabs included
// A file loaded through Loader::Instantiate counts as the first link of the chain; a scene file
// does not.
constexpr size_t kMaxPrefabChain = 16;  // prefabs inside prefabs

// A prefab instance is the prefab's description with the instance node laid
// over it: keys of the node replace the prefab's; a component merges into
// the prefab's first unmatched component of its type or of a base of its
// type (so a level script can take the place of the skeleton's Level); a
// child merges into the prefab's child of the same name, or is added.
Json overlay(const Json& base, const Json& over);

// Lays each entry of `over` on the first unmatched entry of `base` that
// `matches` it, with `merge`, or adds it at the end.
template <typename Match, typename Merge>
Json overlayList(const Json& base, const Json& over, Match matches, Merge merge) {
    Json out = base;
    // Sized by the base entries alone, so an entry appended below can't be matched by a later one.
    // With base [A, A] and over [A, A, A], the first two merge in order and the third is added.
    std::vector<bool> used(out.size(), false);
    for (auto& o : over) {
        size_t i = 0;
        while (i < used.size() && (used[i] || !out[i].is_object() || !o.is_object() || !matches(out[i], o))) ++i;
        if (i == used.size()) {
            out.push_back(o);
            continue;
        }
        used[i] = true;
        out[i] = merge(out[i], o);
    }
    return out;
}

// A missing key and a value that isn't a string both give an empty string, which the matchers
// below treat as matching nothing.
std::string stringAt(const Json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

Json overlayComponents(const Json& base, const Json& over) {
    auto derives = [](const Json& b, const Json& o) {
        std::string type = stringAt(o, "type"), baseType = stringAt(b, "type");
        return !type.empty() && !baseType.empty() && Registry::get().derives(type, baseType);
    };
    return overlayList(base, over, derives, [](Json b, const Json& o) {
        // The merge is one level deep: each key of the instance replaces the whole value, "type"
        // included. Prefab fields the instance doesn't mention stay and are then read as fields of
        // the instance's type.
        for (auto& [k, v] : o.items()) b[k] = v;
        return b;
    });
}

// Base children keep their order and new ones follow them. A child that names a prefab of its own
// replaces the same-named base child outright instead of merging with it, and a child without a
// name is added.
Json overlayChildren(const Json& base, const Json& over) {
    auto sameName = [](const Json& b, const Json& o) {
        std::string name = stringAt(o, "name");
        return !name.empty() && stringAt(b, "name") == name;
    };
    return overlayList(base, over, sameName,
                       [](const Json& b, const Json& o) { return o.contains("prefab") ? o : overlay(b, o); });
}

Json overlay(const Json& base, const Json& over) {
    Json out = base;
    if (!out.is_object() || !over.is_object()) return out;  // the build reports it
    for (auto& [k, v] : over.items()) {
        // The node's own prefab key has done its work by now; copying it would make the result
        // name the same prefab again. A "prefab" key in the base survives, so a prefab can itself
        // be an instance of another.
        if (k == "prefab") continue;
        bool both = out.contains(k);
        // Lists merge entry by entry only when both sides are arrays. "rect" and "events" merge
        // key by key, so a node giving just a rect size keeps the prefab's pivot. Other values,
        // and mismatched shapes, are replaced whole, leaving node() to report a wrong shape.
        if (both && k == "components" && v.is_array() && out[k].is_array()) out[k] = overlayComponents(out[k], v);
        else if (both && k == "children" && v.is_array() && out[k].is_array()) out[k] = overlayChildren(out[k], v);
        else if (both && (k == "rect" || k == "events") && v.is_object() && out[k].is_object()) out[k].update(v);
        else out[k] = v;
    }
    return out;
}

// The steps return nothing and signal failure through ctx.failed, which node() tests after each
// one. ctx.field is set before a value is read so that an error names the right key.
struct Build {
    LoadContext& ctx;

    void setTransform(GameObject* go, const Json& node) {
        Transform& t = go->transform();
        if (node.contains("rect")) {
            ctx.field = "rect";
            const Json& r = node["rect"];
            if (!r.is_object()) return ctx.fail("expected an object");
            // Starts from the RectData defaults, so keys left out keep them, and the transform is
            // touched only after all given keys were read successfully.
            RectData rd;
            for (auto& [k, v] : r.items()) {
                ctx.field = "rect." + k;
                Vec2* dst = k == "size"        ? &rd.sizeDelta
                            : k == "pivot"     ? &rd.pivot
                            : k == "anchorMin" ? &rd.anchorMin
                            : k == "anchorMax" ? &rd.anchorMax
                                               : nullptr;
                if (!dst) return ctx.fail("unknown field");
                if (!FieldCodec<Vec2>::read(v, ctx, *dst)) return;
            }
            t.setRect(rd);
        }
        if (node.contains("scale")) {
            ctx.field = "scale";
            const Json& s = node["scale"];
            if (s.is_number()) {
                float f = 1;
                if (!FieldCodec<float>::read(s, ctx, f)) return;
                // A single number scales x and y alike and leaves z at 1: 2 becomes (2, 2, 1).
                t.setLocalScale({f, f, 1});
            } else {
                Vec3 v;
                if (!FieldCodec<Vec3>::read(s, ctx, v)) return;
                // The codec leaves z at 0 for a two-number list, which would flatten the object in
                // z; [2, 3] therefore becomes (2, 3, 1). Three numbers keep the z they give.
                if (s.size() == 2) v.z = 1;
                t.setLocalScale(v);
            }
        }
        if (node.contains("rotation")) {
            ctx.field = "rotation";
            float r = 0;
            if (!FieldCodec<float>::read(node["rotation"], ctx, r)) return;
            t.setLocalRotation(r);
        }
        if (node.contains("position")) {
            ctx.field = "position";
            Vec3 p;
            if (!FieldCodec<Vec3>::read(node["position"], ctx, p)) return;
            t.setLocalPosition(p);
        }
        // Applied after rect and position, so when a node gives both positions this is the last
        // one set.
        if (node.contains("anchoredPosition")) {
            ctx.field = "anchoredPosition";
            Vec2 p;
            if (!FieldCodec<Vec2>::read(node["anchoredPosition"], ctx, p)) return;
            t.setAnchoredPosition(p);
        }
    }

    // Runs before the object has components or children, so an object described as inactive is
    // already switched off when they are attached.
    void setHeader(GameObject* go, const Json& node) {
        if (node.contains("tag")) {
            ctx.field = "tag";
            if (!FieldCodec<std::string>::read(node["tag"], ctx, go->tag)) return;
        }
        if (node.contains("layer")) {
            ctx.field = "layer";
            if (!FieldCodec<int>::read(node["layer"], ctx, go->layer)) return;
        }
        if (node.contains("active")) {
            ctx.field = "active";
            bool a = true;
            if (!FieldCodec<bool>::read(node["active"], ctx, a)) return;
            go->SetActive(a);
        }
    }

    void addComponent(GameObject* go, const Json& cnode) {
        ctx.field = "components";
        if (!cnode.is_object() || !cnode.contains("type") || !cnode["type"].is_string())
            return ctx.fail("a component needs a \"type\"");
        std::string type = cnode["type"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        // A type can be registered without a way to make it; such a type is reported just like an
        // unknown one.
        if (!info || !info->make) return ctx.fail("unknown type \"" + type + "\"");
        Component* c = go->AddComponentRaw(Registry::get().create(type));
        // Recorded with the outermost load because only that one runs checks, after references
        // across prefabs are set. The raw pointer holds because a failed load destroys its objects
        // without running the checks.
        ctx.outermost().built.push_back({c, ctx.file, ctx.objectPath});
        // Keys come in the sorted order of the JSON object, not in the order written in the file,
        // so a field reader can't rely on the file's order.
        for (auto& [k, v] : cnode.items()) {
            if (k == "type") continue;
            ctx.field = type + "." + k;
            // Handled here for all component types, so it is never looked up among the type's
            // registered fields.
            if (k == "enabled") {
                bool e = true;
                if (!FieldCodec<bool>::read(v, ctx, e)) return;
                c->setEnabled(e);
                continue;
            }
            auto f = info->fields.find(k);
            if (f == info->fields.end()) return ctx.fail("unknown field");
            if (!f->second(c, v, ctx)) return;
        }
    }

    // "Type.Handler", "Type.Handler(3)" or {"call": "Type.Handler", "arg": 3, "target": "path"}
    void addBinding(GameObject* go, const std::string& event, const Json& b) {
        std::string call, target;
        bool hasArg = false;
        int arg = 0;
        if (b.is_string()) {
            call = b.get<std::string>();
            auto open = call.find('(');
            if (open != std::string::npos) {
                if (call.back() != ')') return ctx.fail("bad handler \"" + call + "\"");
                // For "Type.Handler(3)" the bracket is at 12 and the length is 15, so one
                // character from position 13 is taken: "3".
                std::string num = call.substr(open + 1, call.size() - open - 2);
                try {
                    size_t used = 0;
                    arg = std::stoi(num, &used);
                    // stoi stops at the first character it can't use, so "3x" would pass as 3
                    // without this comparison. Empty and out-of-range text makes stoi throw, and
                    // all of these cases end in the same error.
                    if (used != num.size()) throw std::invalid_argument(num);
                } catch (...) { return ctx.fail("bad handler argument in \"" + call + "\""); }
                hasArg = true;
                call = call.substr(0, open);
            }
        } else if (b.is_object() && b.contains("call") && b["call"].is_string()) {
            call = b["call"].get<std::string>();
            if (b.contains("arg")) {
                if (!b["arg"].is_number_integer()) return ctx.fail("handler argument must be an integer");
                arg = b["arg"].get<int>();
                hasArg = true;
            }
            if (b.contains("target")) {
                if (!b["target"].is_string()) return ctx.fail("handler target must be a path");
                target = b["target"].get<std::string>();
            }
        } else {
            return ctx.fail("expected \"Type.Handler\"");
        }
        auto dot = call.find('.');
        if (dot == std::string::npos) return ctx.fail("expected \"Type.Handler\", got \"" + call + "\"");
        std::string type = call.substr(0, dot), name = call.substr(dot + 1);
        const TypeInfo* info = Registry::get().find(type);
        if (!info) return ctx.fail("unknown type \"" + type + "\"");
        auto h = info->handlers.find(name);
        if (h == info->handlers.end()) return ctx.fail("unknown handler \"" + call + "\"");
        // Whether an argument was written decides which form of the handler is called, so that
        // form must be registered. Checking now reports a mismatch at load time and not when the
        // event fires.
        if (hasArg && !h->second.callInt) return ctx.fail("handler \"" + call + "\" takes no argument");
        if (!hasArg && !h->second.call) return ctx.fail("handler \"" + call + "\" needs an integer argument");
        std::string obj = ctx.objectPath, field = ctx.field;
        auto handler = h->second;
        // The step captures copies and works on the context passed in, not on ctx: a "~" target is
        // queued with the outermost load and runs after the nested context is gone. Object path
        // and field are put back so that an error names the binding.
        ctx.resolveLater(target, [=](LoadContext& c) {
            c.objectPath = obj;
            c.field = field;
            GameObject* start = go;
            if (!target.empty()) {
                start = c.resolve(target);
                if (!start) return c.fail("unknown path \"" + target + "\"");
            }
            Component* comp = nullptr;
            // Without a target the search climbs from the object through its parents and the
            // nearest match wins. With a target only that object is searched, because g becomes
            // null after one round.
            for (GameObject* g = start; g && !comp; g = target.empty() ? g->parentObject() : nullptr)
                for (auto& cc : g->components())
                    if (info->isInstance(cc.get())) {
                        comp = cc.get();
                        break;
                    }
            if (!comp) return c.fail("no " + type + " on the object or above it");
            // The bound event outlives the load, so the component is held through a Ref that is
            // tested on each call.
            Ref<Component> ref(comp);
            if (hasArg) {
                go->Bind(event, [ref, handler, arg] {
                    if (ref) handler.callInt(ref.get(), arg);
                });
            } else {
                go->Bind(event, [ref, handler] {
                    if (ref) handler.call(ref.get());
                });
            }
        });
    }

    // Returns null if it fails before an object exists; after that it returns the object even on
    // failure, so that the caller can destroy the half-built tree. Callers must therefore test
    // ctx.failed, not just the pointer.
    GameObject* node(const Json& n, Transform* parent, const std::string& parentPath, int depth) {
        if (!n.is_object()) {
            ctx.fail("an object must be a JSON object");
            return nullptr;
        }
        // A name of the wrong type falls back to "Object" here only so that the error reported
        // further down has a path to show.
        std::string name = n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "Object";
        ctx.objectPath = parentPath.empty() ? name : parentPath + "/" + name;
        ctx.field.clear();
        if (depth > kMaxDepth) {
            ctx.fail("objects nested deeper than " + std::to_string(kMaxDepth));
            return nullptr;
        }
        if (n.contains("name") && !n["name"].is_string()) {
            ctx.field = "name";
            ctx.fail("expected a string");
            return nullptr;
        }
        for (auto& [k, v] : n.items())
            if (!kObjectKeys.count(k)) {
                ctx.field = k;
                ctx.fail("unknown field");
                return nullptr;
            }

        GameObject* go = nullptr;
        if (n.contains("prefab")) {
            ctx.field = "prefab";
            if (!n["prefab"].is_string()) {
                ctx.fail("expected a resource path");
                return nullptr;
            }
            std::string res = n["prefab"].get<std::string>();
            std::string file = Resources::fileOf(res);
            if (!assetExists(file)) {
                ctx.fail("unknown prefab \"" + res + "\"");
                return nullptr;
            }
            // The chain holds the files being instantiated around this node, so meeting one again
            // would never end. A file A using B, which uses A, reports "A -> B -> A".
            if (std::find(ctx.prefabChain.begin(), ctx.prefabChain.end(), file) != ctx.prefabChain.end()) {
                std::string chain;
                for (auto& f : ctx.prefabChain) chain += f + " -> ";
                ctx.fail("prefab cycle: " + chain + file);
                return nullptr;
            }
            if (ctx.prefabChain.size() >= kMaxPrefabChain) {
                ctx.fail("prefabs nested deeper than " + std::to_string(kMaxPrefabChain));
                return nullptr;
            }
            std::string why;
            auto doc = Resources::LoadFile(file, &why);
            if (!doc) {
                ctx.fail(why);
                return nullptr;
            }
            // The instance is the prefab with this node laid over it; its
            // paths resolve inside the instance ("../" climbs out of it).
            ctx.depth = depth;
            go = instantiate(overlay(*doc, n), parent, file, &ctx);  // a failure is already reported through ctx
            if (go && !ctx.root) ctx.root = go;
            return go;
        }
        go = GameObject::Create(name, parent);
        // The first object created becomes the root that relative paths start from; deeper nodes
        // leave it alone.
        if (!ctx.root) ctx.root = go;
        // Copied because building a child overwrites ctx.objectPath, and each later sibling still
        // needs this object's path as its prefix.
        std::string path = ctx.objectPath;
        setHeader(go, n);
        if (ctx.failed) return go;
        setTransform(go, n);
        if (ctx.failed) return go;
        if (n.contains("components")) {
            if (!n["components"].is_array()) {
                ctx.field = "components";
                ctx.fail("expected a list");
                return go;
            }
            for (auto& c : n["components"]) {
                addComponent(go, c);
                if (ctx.failed) return go;
            }
        }
        if (n.contains("events")) {
            ctx.field = "events";
            if (!n["events"].is_object()) {
                ctx.fail("expected an object");
                return go;
            }
            for (auto& [ev, list] : n["events"].items()) {
                ctx.field = "events." + ev;
                if (!kEvents.count(ev)) {
                    ctx.fail("unknown event");
                    return go;
                }
                // An event takes either a list of bindings or a single one written without the
                // list.
                if (list.is_array()) {
                    for (auto& b : list) {
                        addBinding(go, ev, b);
                        if (ctx.failed) return go;
                    }
                } else {
                    addBinding(go, ev, list);
                    if (ctx.failed) return go;
                }
            }
        }
        if (n.contains("children")) {
            if (!n["children"].is_array()) {
                ctx.field = "children";
                ctx.fail("expected a list");
                return go;
            }
            for (auto& ch : n["children"]) {
                node(ch, &go->transform(), path, depth + 1);
                if (ctx.failed) return go;
            }
        }
        return go;
    }
};

// Runs the steps in the order queued and stops at the first failure. A prefab's own steps run at
// the end of its instantiate, before those of the load around it.
void runFixups(LoadContext& ctx) {
    for (size_t i = 0; i < ctx.fixups.size() && !ctx.failed; ++i) ctx.fixups[i](ctx);
}

// The root's own name is part of the result: for Bar under Canvas under the root Level it gives
// "Level/Canvas/Bar".
std::string pathBelow(const GameObject* go, const GameObject* root) {
    std::string p = go->name;
    for (const GameObject* g = go; g != root && g->parentObject();) {
        g = g->parentObject();
        p = g->name + "/" + p;
    }
    return p;
}

// The registered checks (or audits) of every component the whole load
// built, once every reference is set: the first problem fails the load.
void runChecks(LoadContext& ctx, bool audits = false) {
    for (auto& b : ctx.built) {
        const TypeInfo* info = Registry::get().find(b.component->typeName());
        if (!info) continue;
        for (auto& check : audits ? info->audits : info->checks) {
            auto problem = check(b.component);
            if (!problem) continue;
            GameObject* go = b.component->gameObject();
            // A scene load has no single root at this point, so the object's own full path is used
            // instead.
            ctx.objectPath = ctx.root ? pathBelow(go, ctx.root) : go->path();
            // Names the prefab file a component was described in, since the error line itself
            // starts with the outermost file.
            if (b.file != ctx.file && go != ctx.root) ctx.objectPath += " (" + b.file + ")";
            ctx.field = problem->field;
            return ctx.fail(problem->message);
        }
    }
}

GameObject* instantiate(const Json& root, Transform* parent, const std::string& file, LoadContext* outer) {
    World& w = World::get();
    w.holdAwake();
    LoadContext ctx;
    ctx.file = file;
    ctx.outer = outer;
    // A copy, so each nested load extends only its own line of files. The same prefab can then
    // stand twice side by side without being taken for a cycle.
    if (outer) ctx.prefabChain = outer->prefabChain;
    ctx.prefabChain.push_back(file);
    Build b{ctx};
    GameObject* go = b.node(root, parent, "", outer ? outer->depth + 1 : 0);
    if (!ctx.failed) runFixups(ctx);
    // Nested loads skip this: their components are recorded with the outermost load, and their "~"
    // references may still be unset.
    if (!ctx.failed && !outer) runChecks(ctx);
    if (ctx.failed) {
        // Destroyed while Awake is still held, so the components of a failed tree are gone before
        // held calls are delivered. Both exits must give back the hold taken at the top.
        if (go) w.DestroyImmediate(go);
        w.resumeAwake();
        return nullptr;
    }
    w.resumeAwake();
    return go;
}

}  // namespace

GameObject* Loader::Instantiate(const Json& root, Transform* parent, const std::string& file) {
    return instantiate(root, parent, file, nullptr);
}

bool Loader::BuildScene(const Json& scene, const std::string& file) {
    World& w = World::get();
    LoadContext ctx;
    ctx.file = file;
    // Tested before the hold is taken, so this exit has nothing to release.
    if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
        ctx.fail("a scene needs an \"objects\" list");
        return false;
    }
    w.holdAwake();
    std::vector<GameObject*> built;
    Build b{ctx};
    for (auto& n : scene["objects"]) {
        // Cleared for each entry so that node() makes that entry's own top object the root, not
        // the one before it.
        ctx.root = nullptr;
        GameObject* go = b.node(n, nullptr, "", 0);
        // Stored before the failure test because node() may return a half-built object, which has
        // to be destroyed with the rest.
        if (go) built.push_back(go);
        if (ctx.failed) break;
    }
    ctx.root = nullptr;  // scene references name their root
    // All entries exist by now, so a reference may point to an object listed later in the scene.
    if (!ctx.failed) runFixups(ctx);
    if (!ctx.failed) runChecks(ctx);
    if (ctx.failed) {
        // A scene loads whole or not at all: entries that were built without trouble go too.
        for (auto* go : built) w.DestroyImmediate(go);
        w.resumeAwake();
        return false;
    }
    w.resumeAwake();
    return true;
}

// Builds nothing: it gathers the components of an existing tree and runs their audits in place of
// the checks. The root must not be null, and only the first problem found is reported.
bool Loader::Audit(GameObject* root, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    ctx.root = root;
    std::vector<GameObject*> todo{root};
    // The walk uses an explicit stack, so an object's components are gathered before those of its
    // children, and the last child is visited first.
    while (!todo.empty()) {
        GameObject* g = todo.back();
        todo.pop_back();
        for (auto& c : g->components()) ctx.built.push_back({c.get(), file, ""});
        for (auto& ch : g->children()) todo.push_back(ch.get());
    }
    runChecks(ctx, true);
    return !ctx.failed;
}

// "Menu" reads "scenes/Menu.json". A document that can't be loaded gives false before an object is
// created.
bool Loader::BuildNamedScene(const std::string& name) {
    std::string file = "scenes/" + name + ".json";
    auto doc = Resources::LoadFile(file);
    return doc && BuildScene(*doc, file);
}

}  // namespace fr
