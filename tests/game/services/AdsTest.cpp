// Bridge and ShowAds: interstitial pacing, rewarded videos and their queues
// (events from worker threads), duplicates, level events, slot scaling, and
// the local stand-in's cards, banner and modes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/platform/LocalAdService.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/Image.hpp"
#include "tests/game/services/ServicesFixture.hpp"

using namespace servicestest;
using namespace frtest;
using game::Bridge;
using game::InterstitialPosition;
using game::ShowAds;

namespace {

// An ad service whose events the test fires, each from a thread of its own.
class FakeAds : public fr::ads::AdService {
public:
    // Set by the tests, since loadInterstitial only counts. Each show clears it again, so a test
    // that wants a second interstitial must set it anew.
    bool ready = false;
    int loads = 0, shows = 0, rewardedShows = 0;
    void loadInterstitial() override { ++loads; }
    bool isInterstitialReady() const override { return ready; }
    void showInterstitial() override {
        ++shows;
        ready = false;
    }
    void showRewardedVideo() override { ++rewardedShows; }
    void loadBanner() override {}
    void displayBanner() override {}
    void hideBanner() override {}
    bool bannerShown() const override { return false; }

    // The join means the event has been delivered by the time this returns, though on another
    // thread. The callback is called without asking whether it is set, so a frame must have run
    // first for ShowAds to register its listeners.
    void closeInterstitial() {
        std::thread([this] { interstitial().closed(); }).join();
    }
    void reward() {
        std::thread([this] { rewarded().rewarded("DefaultRewardedVideo"); }).join();
    }
    void closeRewarded() {
        std::thread([this] { rewarded().closed(); }).join();
    }
    // A rewarded video closing, reported on the calling thread.
    void closeRewardedHere() {
        // Takes one copy of the callback, so the callable that is tested is also the one called,
        // even when the main thread clears the listener between the two.
        if (auto closed = rewarded().closed) closed();
    }
    bool listening() const { return bool(rewarded().closed) || bool(interstitial().closed); }
};

// Both helpers install a service and return a raw pointer to it. Call them before services(), so
// that ShowAds finds the test's service when it starts.
class AdsTest : public ServicesTest {
protected:
    FakeAds* fake() {
        auto f = std::make_unique<FakeAds>();
        // Taken before the move, which hands ownership to the ad layer and leaves f empty.
        FakeAds* raw = f.get();
        fr::ads::setService(std::move(f));
        return raw;
    }
    fr::ads::LocalAdService* local(fr::ads::Mode mode = fr::ads::Mode::Local) {
        auto s = std::make_unique<fr::ads::LocalAdService>(mode);
        auto* raw = s.get();
        fr::ads::setService(std::move(s));
        return raw;
    }
};

}  // namespace

// The 0.25 s step is exact in binary, so clock times can be compared without drift. A request is
// queued and runs in the next frame, which is why each until() stops one step short of the moment
// under test.
TEST_F(AdsTest, InterstitialsArePacedFromStartAndFromEachClose) {
    FakeAds* ads = fake();
    services<Bridge, ShowAds>();
    steps(1, 0.25f);
    // Ready from the beginning, so that only the pacing can refuse a request.
    ads->ready = true;
    until(14.75 - 0.25);
    Bridge::instance()->ShowInterstitial(InterstitialPosition::ShowWinPopup);
    steps(1, 0.25f);  // runs at 14.75
    EXPECT_EQ(ads->shows, 0) << "no interstitial in the first 15 s";
    until(15.0 - 0.25);
    // Queued at 14.75 and run in the frame at 15.0, the first moment the pacing allows.
    Bridge::instance()->ShowInterstitial(InterstitialPosition::ShowWinPopup);
    steps(1, 0.25f);  // runs at 15
    ASSERT_EQ(ads->shows, 1);

    until(20);
    int loadsBefore = ads->loads;
    // Reported at 20 but handled in the next frame, so the pacing counts from 20.25 and not from
    // 20.
    ads->closeInterstitial();
    steps(1, 0.25f);
    const float T = ShowAds::Instance()->timecallshowinter;
    EXPECT_FLOAT_EQ(T, 20.25f);
    EXPECT_EQ(ads->loads, loadsBefore + 1) << "the next interstitial is loaded on close";

    // The first show used up the ready flag. Without this line the request at T + 15 would be
    // refused for want of an ad, not judged by the pacing.
    ads->ready = true;
    until(T + 14 - 0.25);
    // The static call is held to the same pacing as ShowInterstitial: refused at T + 14 = 34.25,
    // let through at T + 15 = 35.25.
    Bridge::Interstitial(InterstitialPosition::NextButtonClick);
    steps(1, 0.25f);  // T + 14
    EXPECT_EQ(ads->shows, 1);
    until(T + 15 - 0.25);
    Bridge::Interstitial(InterstitialPosition::NextButtonClick);
    steps(1, 0.25f);  // T + 15
    EXPECT_EQ(ads->shows, 2);
}

TEST_F(AdsTest, UnreadyInterstitialLoadsInsteadAndPacingFollowsRemoteInterval) {
    FakeAds* ads = fake();
    services<Bridge, ShowAds>();
    steps(1, 0.25f);
    ShowAds::Instance()->settimeshowad(-1);  // lets the next request through at once
    // The count is taken after the first frame, so loads made at start do not blur the one load
    // expected from the refused request.
    int loads = ads->loads;
    Bridge::instance()->ShowInterstitial();
    steps(1, 0.25f);
    EXPECT_EQ(ads->shows, 0);
    EXPECT_EQ(ads->loads, loads + 1);
    // Had the refused request stamped the current time of 0.5 here, the next one a frame later
    // would fall inside the 15 s wait and never show.
    EXPECT_FLOAT_EQ(ShowAds::Instance()->timecallshowinter, -1) << "a refused request moved the pacing time";
    ads->ready = true;
    Bridge::instance()->ShowInterstitial();
    steps(1, 0.25f);
    EXPECT_EQ(ads->shows, 1);

    // Raised before the close, so the wait that follows runs under 30 s. The request at T + 29
    // tells the two intervals apart: under the default of 15 it would have been shown.
    game::GlobalVariable::timerad = 30;
    ads->closeInterstitial();
    steps(1, 0.25f);
    float T = ShowAds::Instance()->timecallshowinter;
    ads->ready = true;
    until(T + 29 - 0.25);
    Bridge::instance()->ShowInterstitial();
    steps(1, 0.25f);
    EXPECT_EQ(ads->shows, 1) << "30 s interval";
    until(T + 30 - 0.25);
    Bridge::instance()->ShowInterstitial();
    steps(1, 0.25f);
    EXPECT_EQ(ads->shows, 2);
}

// Walks through a close without a reward, which pays nothing, then a reported reward, which pays
// on the main thread only. The clock values show which frame handled each step.
TEST_F(AdsTest, RewardRunsOnlyWhenReportedAndThroughTheQueues) {
    FakeAds* ads = fake();
    services<Bridge, ShowAds>();
    steps(1, 0.25f);
    // Moves the clock on, so that the restarted pacing time of 3.25 cannot be mistaken for a value
    // left from start.
    until(3);
    int paid = 0;
    Bridge::instance()->ShowReward([&] { ++paid; });
    steps(1, 0.25f);
    EXPECT_EQ(ads->rewardedShows, 1);
    EXPECT_FLOAT_EQ(ShowAds::Instance()->timecallshowinter, 3.25f) << "the request restarts the pacing";
    ads->closeRewarded();  // closed before the reward
    // Ten frames give a payment that was wrongly queued by the close every chance to run.
    steps(10, 0.25f);
    EXPECT_EQ(paid, 0);

    Bridge::instance()->ShowReward([&] { ++paid; });
    steps(1, 0.25f);
    until(8);
    ads->reward();
    // The reporting thread has already been joined here, so a count of zero means the reward is
    // waiting in a queue and was not run by that thread.
    EXPECT_EQ(paid, 0) << "a reward ran on the service's thread";
    steps(2, 0.25f);
    EXPECT_EQ(paid, 1);
    // The reward was reported at 8, so 8.25 shows that the first of the two frames handled it.
    EXPECT_FLOAT_EQ(ShowAds::Instance()->timecallshowinter, 8.25f) << "the reward restarts the pacing";
    ads->reward();  // the last success event stays set
    steps(2, 0.25f);
    EXPECT_EQ(paid, 2);
}

// Four threads add 500 actions each while no frame runs, then a single frame has to run all 2000.
TEST_F(AdsTest, QueueTakesActionsFromManyThreadsInOrderPerThread) {
    services<Bridge>();
    auto q = Bridge::instance()->ExecuteOnMainThread;
    // Needs no lock although four threads enqueue: the actions that write to it run only inside
    // steps(), on the main thread.
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i) q->Enqueue([&ran, t, i] { ran.emplace_back(t, i); });
        });
    // All threads must end before the frame, or the frame could run while some actions are still
    // to be added and the count of 2000 would vary.
    for (auto& th : threads) th.join();
    steps(1);
    ASSERT_EQ(ran.size(), 2000u);
    // next[t] is the index expected next from thread t. The order (2,0), (0,0), (2,1) passes, as
    // threads may interleave freely, while (2,1) before (2,0) fails.
    std::vector<int> next(4, 0);
    for (auto [t, i] : ran) EXPECT_EQ(i, next[size_t(t)]++);
}

// ShowAds sets its listeners at start and clears them when it goes, on the
// main thread, while the service may be delivering an event on its own.
TEST_F(AdsTest, ListenersChangeSafelyWhileAServiceThreadDeliversEvents) {
    FakeAds* ads = fake();
    std::atomic<bool> stop{false};
    std::atomic<int> delivered{0};
    std::thread service([&] {
        while (!stop) {
            // Uses the variant that checks for a listener, because for much of this loop none is
            // registered. It counts as delivered either way.
            ads->closeRewardedHere();
            ++delivered;
        }
    });
    while (delivered == 0) std::this_thread::yield();
    // The service thread has been through its loop at least once by now, so registering and
    // clearing overlap with deliveries from the first round on.
    for (int i = 0; i < 1000; ++i) {
        fr::GameObject* go = services<Bridge, ShowAds>();
        steps(1);  // Start registers the listeners
        fr::Destroy(go);
        steps(1);  // OnDestroy clears them
    }
    // The thread must be stopped and joined before the listeners are read and before the locals it
    // refers to go out of scope.
    stop = true;
    service.join();
    EXPECT_FALSE(ads->listening()) << "the last ShowAds left its listeners behind";
}

// Covers two kinds of duplicate: an object holding nothing but the services, which must vanish
// whole, and a lone Bridge on an object with other components, where only the Bridge may go.
TEST_F(AdsTest, SecondBridgeAndShowAdsDestroyThemselves) {
    fake();
    fr::GameObject* first = services<Bridge, ShowAds>();
    steps(1, 0.25f);
    // A marker value. If the second ShowAds took over or reset the first, 7 would be gone.
    ShowAds::Instance()->timecallshowinter = 7;
    int ran = 0;
    // Queued before the duplicates exist, so a final count of 1 shows that they neither dropped
    // the first queue nor ran it twice.
    Bridge::instance()->ExecuteOnMainThread->Enqueue([&] { ++ran; });
    // A Ref tests false once its object is destroyed, which lets the test ask about an object that
    // should no longer exist.
    fr::Ref<fr::GameObject> second = services<Bridge, ShowAds>("Services (reloaded)");
    fr::GameObject* mixed = fr::GameObject::Create("Game");
    mixed->AddComponent<fr::Image>();
    auto* strayBridge = mixed->AddComponent<Bridge>();
    fr::Ref<Bridge> stray(strayBridge);
    steps(1, 0.25f);
    EXPECT_FALSE(second) << "the duplicate's object survived";
    EXPECT_FALSE(stray) << "a duplicate on a shared object stayed";
    EXPECT_NE(mixed->GetComponent<fr::Image>(), nullptr) << "a duplicate took other components with it";
    EXPECT_EQ(Bridge::instance()->gameObject(), first);
    EXPECT_EQ(ShowAds::Instance()->gameObject(), first);
    EXPECT_FLOAT_EQ(ShowAds::Instance()->timecallshowinter, 7);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(first->persistent());
}

// One digit is padded and longer numbers are left whole: 7 gives 07, 10 stays 10 and 101 is not
// cut.
TEST_F(AdsTest, LevelEventsUseTwoDigitsAtLeast) {
    services<Bridge>();
    LogCapture log;
    auto* b = Bridge::instance();
    b->SendEventLoadLevel(7);
    b->SendEventCompleteLevel(23);
    b->SendEventCompleteLevel(101);
    b->SendEventWatchHintLevel(5);
    b->SendEventCompleteLevel(10);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"Load 07", "Complete 23", "Complete 101", "Watch Hint 05", "Complete 10"}));
}

TEST_F(AdsTest, CrossSlotIsScaledByItsCanvasReference) {
    services<Bridge>();
    struct Case {
        bool scaler;
        fr::Vec2 reference;
        float scale;
    };
    // The slot grows to 1.5 under a 1080 x 1920 reference and stays at 1 under 1280 x 720. A
    // canvas without a scaler also gives 1.
    for (auto c : {Case{true, {1080, 1920}, 1.5f}, Case{true, {1280, 720}, 1.0f}, Case{false, {}, 1.0f}}) {
        SCOPED_TRACE(c.reference.x);
        fr::GameObject* canvas = fr::GameObject::Create("Canvas");
        if (c.scaler) canvas->AddComponent<fr::CanvasScaler>()->referenceResolution = c.reference;
        fr::GameObject* slot = fr::GameObject::Create("Slot", &canvas->transform());
        slot->AddComponent<fr::Image>();
        Bridge::instance()->ShowCrossAds(&slot->transform(), 0.5f);
        // Read before any frame runs, so ShowCrossAds must set the scale itself. The Image is
        // looked for only after a frame.
        EXPECT_FLOAT_EQ(slot->transform().localScale().x, c.scale);
        EXPECT_FLOAT_EQ(slot->transform().localScale().z, c.scale);
        steps(1);
        EXPECT_EQ(slot->GetComponent<fr::Image>(), nullptr) << "the placeholder stayed";
    }
}

// Brackets the five seconds from both sides: nothing is paid at about 4.5 s, and one reward is
// paid by about 5.1 s.
TEST_F(AdsTest, LocalRewardedCardPaysOnlyAfterItsFiveSeconds) {
    auto* svc = local();
    services<Bridge, ShowAds>();
    steps(1);
    int paid = 0;
    Bridge::instance()->ShowReward([&] { ++paid; });
    steps(2);
    ASSERT_NE(svc->card(), nullptr);
    until(fr::Time::time() + 4.5, kFrame);
    EXPECT_EQ(paid, 0);
    until(fr::Time::time() + 0.6, kFrame);
    EXPECT_EQ(paid, 1);
    until(fr::Time::time() + 1, kFrame);
    EXPECT_EQ(svc->card(), nullptr) << "the card closes itself after paying";
    EXPECT_EQ(paid, 1);

    Bridge::instance()->ShowReward([&] { ++paid; });
    steps(2);
    ASSERT_NE(svc->card(), nullptr);
    // Closes the card after two seconds, then waits eight more, well past the moment at which an
    // uninterrupted card would have paid.
    until(fr::Time::time() + 2, kFrame);
    svc->closeCard();
    until(fr::Time::time() + 8, kFrame);
    EXPECT_EQ(paid, 1) << "a card closed early paid";
}

TEST_F(AdsTest, LocalInterstitialCardAndBanner) {
    auto* svc = local();
    services<Bridge, ShowAds>();
    steps(1);
    // The test asked for no load, so ShowAds must have done it during its first frame.
    EXPECT_TRUE(svc->isInterstitialReady());
    ShowAds::Instance()->settimeshowad(-1);
    Bridge::instance()->ShowInterstitial(InterstitialPosition::ShowLose);
    steps(1);
    ASSERT_NE(svc->card(), nullptr);
    EXPECT_TRUE(svc->card()->persistent()) << "a scene reload would cut the ad short";
    // The extra 0.1 s leaves room for the card to close in a frame just after its time is up.
    until(fr::Time::time() + fr::ads::LocalAdService::kInterstitialSeconds + 0.1, kFrame);
    EXPECT_EQ(svc->card(), nullptr);
    EXPECT_TRUE(svc->isInterstitialReady()) << "the next one is loaded on close";

    EXPECT_FALSE(svc->bannerShown());
    // The banner calls are checked with no frame in between, so unlike interstitial requests they
    // must act at once.
    Bridge::instance()->ShowBanner();
    EXPECT_TRUE(svc->bannerShown());
    Bridge::instance()->HideBanner();
    EXPECT_FALSE(svc->bannerShown());
}

TEST_F(AdsTest, ModesOffFailAndNoFill) {
    using fr::ads::Mode;
    struct Case {
        Mode mode;
        int paid;
    };
    // Off pays the reward without showing anything, while Fail and NoFill pay nothing. None of the
    // three may leave a card, a ready interstitial or a banner.
    for (auto c : {Case{Mode::Off, 1}, Case{Mode::Fail, 0}, Case{Mode::NoFill, 0}}) {
        SCOPED_TRACE(int(c.mode));
        // Each case starts a new run, or the Bridge and ShowAds of the previous mode would still
        // be there and the new ones would count as duplicates.
        fresh();
        auto* svc = local(c.mode);
        services<Bridge, ShowAds>();
        steps(1);
        int paid = 0;
        Bridge::instance()->ShowReward([&] { ++paid; });
        ShowAds::Instance()->settimeshowad(-1);
        Bridge::instance()->ShowInterstitial();
        Bridge::instance()->ShowBanner();
        steps(5);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(svc->card(), nullptr);
        EXPECT_FALSE(svc->isInterstitialReady());
        EXPECT_FALSE(svc->bannerShown());
    }
}
