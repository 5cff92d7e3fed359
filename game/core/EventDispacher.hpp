#pragma once
// A string-keyed publish/subscribe table, one table per callback shape (no
// argument, one argument of type T, two of types T and U). Each table has its
// own lock. A dispatch copies the chain under the lock and calls it outside,
// so listeners may add or remove listeners while being called.
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace game {

// A listener that can be compared, so that it can be removed again: a free
// function, or an object with one of its member functions.
template <typename... A>
class EventListener {
public:
    EventListener(void (*fn)(A...)) : fn_(fn) { key(nullptr, &fn, sizeof fn); }
    template <typename T>
    EventListener(T* obj, void (T::*method)(A...)) : fn_([obj, method](A... a) { (obj->*method)(a...); }) {
        key(obj, &method, sizeof method);
    }
    void operator()(A... a) const { fn_(a...); }
    bool operator==(const EventListener& o) const { return key_ == o.key_; }

private:
    void key(const void* who, const void* what, size_t n) {
        key_.assign(reinterpret_cast<const char*>(&who), sizeof who);
        key_.append(reinterpret_cast<const char*>(what), n);
    }
    std::function<void(A...)> fn_;
    std::string key_;
};

class EventDispacher {
public:
    template <typename... A>
    static void AddListener(const std::string& eventType, EventListener<A...> handler) {
        auto& t = table<A...>();
        std::lock_guard lock(t.mutex);
        t.chains[eventType].push_back(std::move(handler));
    }

    // Removes the last registration of the handler; drops an emptied entry.
    template <typename... A>
    static void RemoveListener(const std::string& eventType, EventListener<A...> handler) {
        auto& t = table<A...>();
        std::lock_guard lock(t.mutex);
        auto it = t.chains.find(eventType);
        if (it == t.chains.end()) return;
        auto& chain = it->second;
        auto pos = std::find(chain.rbegin(), chain.rend(), handler);
        if (pos != chain.rend()) chain.erase(std::next(pos).base());
        if (chain.empty()) t.chains.erase(it);
    }

    static void Dispatch(const std::string& eventType) { call<>(eventType); }
    template <typename T>
    static void Dispatch(const std::string& eventType, T arg1) {
        call<T>(eventType, arg1);
    }
    template <typename T, typename U>
    static void Dispatch(const std::string& eventType, T arg1, U arg2) {
        call<T, U>(eventType, arg1, arg2);
    }

    template <typename... A>
    static size_t ListenerCount(const std::string& eventType) {
        auto& t = table<A...>();
        std::lock_guard lock(t.mutex);
        auto it = t.chains.find(eventType);
        return it == t.chains.end() ? 0 : it->second.size();
    }

private:
    template <typename... A>
    struct Table {
        std::mutex mutex;
        std::map<std::string, std::vector<EventListener<A...>>> chains;
    };
    template <typename... A>
    static Table<A...>& table() {
        static Table<A...> t;  // created the first time its shape is used
        return t;
    }
    template <typename... A, typename... V>
    static void call(const std::string& eventType, V... args) {
        auto& t = table<A...>();
        std::vector<EventListener<A...>> chain;
        {
            std::lock_guard lock(t.mutex);
            auto it = t.chains.find(eventType);
            if (it == t.chains.end()) return;
            chain = it->second;
        }
        for (auto& cb : chain) cb(args...);
    }
};

}  // namespace game
