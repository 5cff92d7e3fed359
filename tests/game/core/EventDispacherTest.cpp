// The string-keyed publish/subscribe tables. The tables live for the whole
// run, so every test uses event names of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/core/EventDispacher.hpp"
#include "game/core/EventName.hpp"

using game::EventDispacher;
using game::EventListener;

namespace {

// Every handler appends here, so comparing the whole vector checks at once who was called, how
// often, in what order and with which values.
std::vector<std::string> g_calls;
void plainA() { g_calls.push_back("A"); }
void plainB() { g_calls.push_back("B"); }
void withInt(int v) { g_calls.push_back("int " + std::to_string(v)); }
void withTwo(int v, std::string s) { g_calls.push_back("two " + std::to_string(v) + " " + s); }

// The name goes into each record, which tells apart two objects registered with the same member
// function.
struct Listener {
    std::string name;
    void hit(int v) { g_calls.push_back(name + " " + std::to_string(v)); }
};

class Dispatcher : public ::testing::Test {
protected:
    // Empties only the record. Listeners that a test leaves registered stay in the tables.
    void SetUp() override { g_calls.clear(); }
};

TEST_F(Dispatcher, SameHandlerTwiceIsCalledTwiceAndRemovingOnceLeavesOne) {
    const std::string ev = "twice";
    EventDispacher::AddListener(ev, EventListener<>(plainA));
    EventDispacher::AddListener(ev, EventListener<>(plainA));
    EventDispacher::Dispatch(ev);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "A"}));

    g_calls.clear();
    // The listener passed in is a new object built from the same function, so a match depends on
    // what it calls, not on being the registered object itself.
    EventDispacher::RemoveListener(ev, EventListener<>(plainA));
    EventDispacher::Dispatch(ev);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));
    EXPECT_EQ(EventDispacher::ListenerCount<>(ev), 1u);

    EventDispacher::RemoveListener(ev, EventListener<>(plainA));
    EXPECT_EQ(EventDispacher::ListenerCount<>(ev), 0u);
}

TEST_F(Dispatcher, CallsInRegistrationOrderAndRemovesTheLastRegistration) {
    const std::string ev = "order";
    EventDispacher::AddListener(ev, EventListener<>(plainA));
    EventDispacher::AddListener(ev, EventListener<>(plainB));
    EventDispacher::AddListener(ev, EventListener<>(plainA));
    EventDispacher::RemoveListener(ev, EventListener<>(plainA));
    EventDispacher::Dispatch(ev);
    // The chain was A, B, A. Dropping the last A leaves A, B; dropping the first would have left
    // B, A.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A", "B"}));
}

TEST_F(Dispatcher, UnknownNamesAndUnregisteredHandlersDoNothing) {
    EventDispacher::Dispatch("nobody-listens");
    // The same unknown name with an int argument, which looks in a different table from the call
    // above.
    EventDispacher::Dispatch("nobody-listens", 3);
    EventDispacher::RemoveListener("nobody-listens", EventListener<>(plainA));
    const std::string ev = "only-b";
    EventDispacher::AddListener(ev, EventListener<>(plainB));
    // The name is known but this handler is not in its chain, so B has to stay.
    EventDispacher::RemoveListener(ev, EventListener<>(plainA));
    EventDispacher::Dispatch(ev);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"B"}));
}

TEST_F(Dispatcher, EachCallbackShapeHasItsOwnTable) {
    const std::string ev = game::EventName::On_Coin_Changed;
    EventDispacher::AddListener(ev, EventListener<>(plainA));
    EventDispacher::AddListener(ev, EventListener<int>(withInt));
    EventDispacher::AddListener(ev, EventListener<int, std::string>(withTwo));

    // The argument types choose the table: one int reaches withInt alone, although the name has
    // three listeners.
    EventDispacher::Dispatch(ev, 5);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"int 5"}));
    g_calls.clear();
    // Passed as a std::string so that the types match the registered int, std::string shape
    // exactly.
    EventDispacher::Dispatch(ev, 6, std::string("coins"));
    EXPECT_EQ(g_calls, (std::vector<std::string>{"two 6 coins"}));
    g_calls.clear();
    EventDispacher::Dispatch(ev);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"A"}));

    EventDispacher::RemoveListener(ev, EventListener<int>(withInt));
    EXPECT_EQ(EventDispacher::ListenerCount<int>(ev), 0u);
    EXPECT_EQ(EventDispacher::ListenerCount<>(ev), 1u);
    // The extra parentheses keep the macro from splitting its arguments at the comma between the
    // template arguments.
    EXPECT_EQ((EventDispacher::ListenerCount<int, std::string>(ev)), 1u);
}

TEST_F(Dispatcher, MemberCallbacksAreToldApartByObject) {
    const std::string ev = "members";
    Listener a{"a"}, b{"b"};
    EventDispacher::AddListener(ev, EventListener<int>(&a, &Listener::hit));
    EventDispacher::AddListener(ev, EventListener<int>(&b, &Listener::hit));
    // Both registrations use the same member function; only the object differs, so a has to go and
    // b stay.
    EventDispacher::RemoveListener(ev, EventListener<int>(&a, &Listener::hit));
    EventDispacher::Dispatch(ev, 1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b 1"}));
}

// removesItself is a plain function and cannot capture, so it finds its replacement here. Set it
// before the first dispatch.
Listener* g_self = nullptr;
// Swaps itself for g_self's hit in the middle of a call, changing the chain that is being run.
void removesItself(int v) {
    g_calls.push_back("self " + std::to_string(v));
    EventDispacher::RemoveListener("self-removing", EventListener<int>(removesItself));
    EventDispacher::AddListener("self-removing", EventListener<int>(g_self, &Listener::hit));
}

TEST_F(Dispatcher, ListenersMayChangeTheChainWhileBeingCalled) {
    Listener late{"late"};
    g_self = &late;
    EventDispacher::AddListener("self-removing", EventListener<int>(removesItself));
    EventDispacher::Dispatch("self-removing", 1);  // calls the chain as it was
    EventDispacher::Dispatch("self-removing", 2);
    // The first dispatch calls only removesItself: the listener it adds has to wait. The second
    // finds only late, so neither "late 1" nor "self 2" may appear.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"self 1", "late 2"}));
}

}  // namespace
