// Cross-promotion: the list, downloads into the cache and their records
// across runs, failed downloads, the choice of a cached video, the grow-in
// and the tap.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Random.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/services/CrossAdsEvent.hpp"
#include "game/services/CrossAdsPrefab.hpp"
#include "game/services/Tamblocrossinstall.hpp"
#include "tests/engine/platform/HttpTestServer.hpp"
#include "tests/engine/video/TestVideo.hpp"
#include "tests/game/services/ServicesFixture.hpp"

using namespace servicestest;
using namespace frtest;
using game::Tamblocrossinstall;
namespace fs = std::filesystem;

namespace {

// Runs the component against a local HTTP server. The hit counts last for a whole test, across
// restart(), which is how a test sees that a later run did not download again.
class CrossTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // Static, so the video is encoded once and its bytes are reused by every later test in the
        // process.
        static const std::string video = testVideoBytes(dir.file("gen.mp4"), 32, 56, 8);
        ASSERT_FALSE(video.empty());
        // The three paths serve the same bytes, so only the hit counts and the cache names tell
        // the downloads apart.
        for (const char* p : {"/v1.mp4", "/v2.mp4", "/v3.mp4"}) server.set(p, {200, video});
    }
    Tamblocrossinstall* start() {
        services<game::Bridge, Tamblocrossinstall>();
        steps(1);
        // Each run creates a new component. A pointer kept from before a restart() must not be
        // used afterwards, so fetch the instance again.
        return Tamblocrossinstall::instance;
    }
    std::string entry(int id, const std::string& path, const std::string& name) {
        // Four fields joined by dashes: id, video address, page address, name. The name also ends
        // the page address. Lists join such entries with semicolons.
        return std::to_string(id) + "-" + server.url(path) + "-https://games.example/" + name + "-" + name;
    }
    // Hands the list over and runs frames until every download has ended.
    void init(const std::string& item) {
        Tamblocrossinstall::instance->InitCrossAds(item);
        steps(1);
        // The limit uses real time because the downloads do. Game time only moves with steps() and
        // says nothing about the network.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Tamblocrossinstall::instance->downloading() > 0 && std::chrono::steady_clock::now() < until) {
            steps(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A failed ASSERT leaves this helper only. The calling test carries on, so later failures
        // there may stem from a download that did not end in time.
        ASSERT_EQ(Tamblocrossinstall::instance->downloading(), 0);
    }
    // A fresh run of the game on the same save directory.
    void restart() {
        fresh();
        start();
    }
    fr::Transform* slot() {
        fr::GameObject* canvas = fr::GameObject::Create("Popup");
        return &fr::GameObject::Create("Slot", &canvas->transform())->transform();
    }
    std::vector<std::string> files() {
        std::vector<std::string> out;
        // Skips JSON files and names starting with "prefs", which leaves the cached videos and any
        // stray partial file. Sorted below, as directory order is not fixed.
        for (auto& e : fs::directory_iterator(dir.path()))
            if (e.path().extension() != ".json" && e.path().filename().string().rfind("prefs", 0) != 0)
                out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
    HttpTestServer server;
};

}  // namespace

// Records are kept by position in the list and videos by id: the first entry is adsInfor0, and its
// file is cache1.mp4 because its id is 1.
TEST_F(CrossTest, TwoEntriesDownloadOnceAndAChangedIdOnlyItself) {
    start();
    LogCapture log;
    init(entry(1, "/v1.mp4", "Cats") + ";" + entry(2, "/v2.mp4", "Dogs"));
    EXPECT_EQ(Tamblocrossinstall::CrossAdsTotal(), 2);
    EXPECT_EQ(files(), (std::vector<std::string>{"cache1.mp4", "cache2.mp4"}));
    EXPECT_EQ(fr::Prefs::GetString("adsInfor0"), "{\"ID\":1,\"GameUrl\":\"https://games.example/Cats\",\"videoUrl\":\"" +
                                                     server.url("/v1.mp4") + "\",\"NameGame\":\"Cats\"}");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "File Saved!"), 2);
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "Downloading!" + server.url("/v2.mp4")), 1);

    restart();
    init(entry(1, "/v1.mp4", "Cats") + ";" + entry(2, "/v2.mp4", "Dogs"));
    // The two hits are those of the first run, since the server keeps counting across the restart.
    EXPECT_EQ(server.hits("/v1.mp4") + server.hits("/v2.mp4"), 2) << "a second run downloaded again";

    // The second entry becomes another game; its video answers slowly.
    server.set("/v3.mp4", {200, testVideoBytes(dir.file("gen3.mp4"), 32, 56, 4), {}, 800});
    restart();
    // Calls InitCrossAds directly, because init() would wait for the slow download and the state
    // halfway through could not be seen.
    Tamblocrossinstall::instance->InitCrossAds(entry(1, "/v1.mp4", "Cats") + ";" + entry(3, "/v3.mp4", "Owls"));
    steps(2);
    ASSERT_EQ(Tamblocrossinstall::instance->downloading(), 1);
    auto old = Tamblocrossinstall::StoredRecord(1);
    ASSERT_TRUE(old);
    EXPECT_EQ(old->ID, 2) << "the old video at index 1 stays offered until the new one is whole";
    EXPECT_TRUE(fs::exists(Tamblocrossinstall::CachePath(2)));
    // The empty list only serves to reach the waiting loop, so the download already running can
    // finish. Afterwards the record at index 1 changes from id 2 to id 3.
    init("");
    EXPECT_EQ(server.hits("/v3.mp4"), 1);
    EXPECT_EQ(server.hits("/v1.mp4"), 1);
    EXPECT_EQ(Tamblocrossinstall::StoredRecord(1)->ID, 3);
    EXPECT_TRUE(fs::exists(Tamblocrossinstall::CachePath(3)));
}

// Three ways to fail: a body that breaks off, a 404, and a port on this machine where nothing
// listens. The first entry also takes the position of a good record, which must survive.
TEST_F(CrossTest, FailedDownloadsLeaveNoFileAndKeepTheRecord) {
    start();
    init(entry(1, "/v1.mp4", "Cats"));
    std::string before = fr::Prefs::GetString("adsInfor0");
    server.set("/cut.mp4", {200, std::string(5000, 'x'), {}, 0, 100});
    server.set("/gone.mp4", {404, "no"});
    restart();
    LogCapture log;
    init(std::to_string(5) + "-" + server.url("/cut.mp4") + "-https://g.example/a-A;6-" + server.url("/gone.mp4") +
         "-https://g.example/b-B;7-http://127.0.0.1:1/v.mp4-https://g.example/c-C");
    EXPECT_EQ(files(), (std::vector<std::string>{"cache1.mp4"})) << "a failed download left a file";
    EXPECT_EQ(fr::Prefs::GetString("adsInfor0"), before);
    // The total follows the new list of three, not the number of videos that could be fetched.
    EXPECT_EQ(Tamblocrossinstall::CrossAdsTotal(), 3);
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 3u);
    // rfind with position 0 asks whether the line starts with the text.
    for (auto& e : errors) EXPECT_EQ(e.rfind("error: download error ", 0), 0u) << e;
}

TEST_F(CrossTest, MalformedEntriesAreDroppedAndDamagedRecordsCountAsAbsent) {
    start();
    // Damages the record at position 0, the place the one valid entry will take.
    fr::Prefs::SetString("adsInfor0", "{not json");
    LogCapture log;
    // The first entry has no numeric id, the second lacks a name and the third uses ftp. The
    // semicolon at the end must not count as a fourth bad entry.
    init("x-" + server.url("/v1.mp4") + "-https://g.example/a-A;" + "4-" + server.url("/v1.mp4") + "-https://g.example/b;" +
         "5-ftp://h/v.mp4-https://g.example/c-C;" + entry(8, "/v1.mp4", "Ok") + ";");
    ASSERT_EQ(Tamblocrossinstall::instance->listCrossInfo.size(), 1u);
    EXPECT_EQ(Tamblocrossinstall::instance->listCrossInfo[0].ID, 8);
    EXPECT_EQ(Tamblocrossinstall::CrossAdsTotal(), 1);
    auto errors = log.errors();
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(), [](auto& l) { return l.find("ad_inhouse: entry") != std::string::npos; }), 3);
    EXPECT_EQ(
        std::count_if(errors.begin(), errors.end(), [](auto& l) { return l.find("cant load Ads infor") != std::string::npos; }),
        1);
    // Dropped entries take no position: the fourth in the text becomes index 0, and its record
    // replaces the damaged one.
    EXPECT_EQ(Tamblocrossinstall::StoredRecord(0)->ID, 8);
}

// The first run leaves three videos in the cache and the second lists only one of them. The other
// two must not be picked although their files are there.
TEST_F(CrossTest, OnlyCachedEntriesOfTheCurrentListAreOffered) {
    start();
    init(entry(1, "/v1.mp4", "Cats") + ";" + entry(2, "/v2.mp4", "Dogs") + ";" + entry(3, "/v3.mp4", "Owls"));
    restart();
    init(entry(1, "/v1.mp4", "Cats"));
    EXPECT_EQ(Tamblocrossinstall::CrossAdsTotal(), 1);
    auto* cross = Tamblocrossinstall::instance;
    fr::Transform* s = slot();
    // Twelve seeds make a lucky pass unlikely: a choice among all three videos would hit id 1
    // every time in about one of 531,441 tries.
    for (int seed = 0; seed < 12; ++seed) {
        fr::Random::seed(std::uint64_t(seed));
        cross->ShowCrossAds(s, 0.5f);
        EXPECT_EQ(cross->input.ID, 1);
    }
}

TEST_F(CrossTest, NoVideoWithoutNetworkLeavesTheSlotEmpty) {
    auto* cross = start();
    LogCapture log;
    init("1-http://127.0.0.1:1/v1.mp4-https://g.example/a-Cats");
    EXPECT_TRUE(files().empty());
    auto errors = log.errors();
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [](auto& l) { return l.rfind("error: download error", 0) == 0; }), 1);
    fr::Transform* s = slot();
    cross->ShowCrossAds(s, 0.5f);
    // Two seconds is well beyond the 0.5 s delay, so an ad that was merely late would show by now.
    until(fr::Time::time() + 2, kFrame);
    // The view still moves into the slot. Only its content stays inactive and at scale 0.
    EXPECT_EQ(cross->view->transform().parent(), s);
    EXPECT_FALSE(cross->obcrossinstall->activeSelf());
    EXPECT_EQ(cross->tv->transform().localScale().x, 0);
    EXPECT_FALSE(cross->videoPlayer->isPlaying());
}

TEST_F(CrossTest, GrowsInAfterTheDelayAndTapsOpenThePageOrAskForInternet) {
    auto* cross = start();
    init(entry(1, "/v1.mp4", "Cats"));
    fr::GameObject* popup = fr::GameObject::Create("WinPopup");
    fr::GameObject* slotObj = fr::GameObject::Create("CrossSlot", &popup->transform());
    auto* slotEvent = slotObj->AddComponent<game::CrossAdsEvent>();
    slotEvent->container = &slotObj->transform();
    // Added after the slot, which therefore starts at index 0 and has to move to 1 to be in front.
    fr::GameObject::Create("Later sibling", &popup->transform());
    slotEvent->ShowCrossAds();
    EXPECT_EQ(slotObj->transform().GetSiblingIndex(), 1) << "the slot comes to the front";
    double t0 = fr::Time::time();
    // The three checks sit around a 0.5 s delay and a 0.35 s growth: 0.45 is before it starts,
    // 0.675 is halfway and 0.9 is just after the end.
    until(t0 + 0.45, kFrame);
    EXPECT_EQ(cross->tv->transform().localScale().x, 0);
    EXPECT_FALSE(cross->obcrossinstall->activeSelf());
    until(t0 + 0.5 + 0.35 / 2, kFrame);
    EXPECT_TRUE(cross->tv->activeSelf());
    EXPECT_GT(cross->tv->transform().localScale().x, 0);
    until(t0 + 0.5 + 0.35 + 0.05, kFrame);
    EXPECT_FLOAT_EQ(cross->tv->transform().localScale().x, 1);
    EXPECT_FLOAT_EQ(cross->tvcg->groupAlpha, 1);
    EXPECT_EQ(cross->txtShowName->text, "Cats");
    EXPECT_TRUE(cross->videoPlayer->isPlaying());
    // Playback uses the cached file, not the server address.
    EXPECT_EQ(cross->videoPlayer->url, Tamblocrossinstall::CachePath(1));

    slotEvent->ShowCrossAds();  // a second show registers the tap once
    // Lets the second grow-in finish before the tap. If both shows had registered it, one tap
    // would open the page twice and the list below would hold two entries.
    until(fr::Time::time() + 1, kFrame);
    fr::platform::setReachabilityProbe([] { return fr::platform::Reachability::NotReachable; });
    cross->view->ClickCross();
    EXPECT_EQ(cross->txtShowName->text, "Connect Internet!");
    EXPECT_TRUE(opened.empty());
    fr::platform::setReachabilityProbe([] { return fr::platform::Reachability::ViaLocalArea; });
    cross->view->ClickCross();
    EXPECT_EQ(opened, (std::vector<std::string>{"https://games.example/Cats"}));

    slotEvent->HideCrossAds();
    EXPECT_FALSE(cross->view->gameObject()->activeSelf());
}
