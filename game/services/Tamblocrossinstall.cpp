/*
 * Downloads promotion videos into a local cache and shows a random cached one in a slot supplied
 * by a screen. InitCrossAds takes the promotion list, and ParseAndDownload starts a Download
 * routine for each entry that is not cached yet. ShowCrossAds picks from the records and files on
 * disk, waits out the delay and hands over to GrowIn. One view is moved from slot to slot and
 * rebuilt when a scene reload has destroyed it, so code that uses it asks viewAlive first.
 */
#include "game/services/Tamblocrossinstall.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "engine/platform/Http.hpp"
#include "engine/platform/Paths.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/platform/Reachability.hpp"
#include "engine/platform/UrlOpener.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/video/RenderTexture.hpp"
#include "engine/video/VideoDecoder.hpp"
#include "engine/video/VideoPlayer.hpp"
#include "game/services/CrossAdsPrefab.hpp"

namespace game {

FR_REGISTER(Tamblocrossinstall) {
    t.field("videoPlayer", &Tamblocrossinstall::videoPlayer)
        .handler("HideAds", &Tamblocrossinstall::HideAds)
        .handler("LoadLinkGame", &Tamblocrossinstall::LoadLinkGame);
}

namespace {

constexpr long kDownloadTimeoutMs = 30000;
// 50 shifted by 20 bits is 52,428,800 bytes.
constexpr std::uint64_t kMaxVideoBytes = std::uint64_t(50) << 20;
// Each running download holds a socket and a file: a few at a time.
constexpr int kDownloadsAtOnce = 2;

bool fileExists(const std::string& path) {
    // The error-code overload makes an unreadable path count as absent instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void removeFile(const std::string& path) {
    // A file that is already missing is no error, so callers need not check first.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

// A download cut off by a crash or a kill leaves its temporary file
// ("cache<ID>.mp4.part" and six characters) behind; none of them is in use
// before this run starts downloading.
void sweepPartialDownloads() {
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(fr::paths::saveDir(), ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // For "cache12.mp4.partAb3xYz" this gives 7, the index just after the digits. The nine
        // characters of ".mp4.part" and six more must follow, 22 in all, so a finished
        // "cache12.mp4" is kept.
        size_t digits = name.rfind("cache", 0) == 0 ? name.find_first_not_of("0123456789", 5) : std::string::npos;
        bool partial = digits != std::string::npos && digits > 5 && name.compare(digits, 9, ".mp4.part") == 0 &&
                       name.size() == digits + 9 + 6;
        // Separate from ec, so a file that cannot be removed does not end the loop.
        std::error_code gone;
        if (partial && it->is_regular_file(gone) && std::filesystem::remove(it->path(), gone))
            fr::log::info("removed the unfinished download ", name);
    }
}

// Cancels a transfer that its routine no longer waits for.
struct CancelOnDrop {
    std::shared_ptr<fr::http::Transfer> t;
    ~CancelOnDrop() {
        if (t && !t->done()) t->cancel();
    }
};

}  // namespace

// The stored count comes from a file: never more than a list can hold.
int Tamblocrossinstall::CrossAdsTotal() {
    int stored = fr::Prefs::GetInt(CROSS_TOTAL, 0);
    int total = std::clamp(stored, 0, AdsInfor::kMaxEntries);
    // Remembers the last bad value reported, so repeated shows do not log the same one again.
    static int reported = 0;
    if (total != stored && stored != reported) {
        reported = stored;
        fr::log::err("preferences: ", CROSS_TOTAL, " is ", stored, ", outside 0 to ", AdsInfor::kMaxEntries, " promoted games; ",
                     total, " are read");
    }
    return total;
}
void Tamblocrossinstall::SetCrossAdsTotal(int n) { fr::Prefs::SetInt(CROSS_TOTAL, n); }

std::string Tamblocrossinstall::CachePath(int id) {
    // Id 12 maps to "cache12.mp4" in the save directory. The name depends on the id alone, not on
    // the entry's place in the list.
    return (std::filesystem::path(fr::paths::saveDir()) / ("cache" + std::to_string(id) + ".mp4")).string();
}

std::optional<AdsInfor> Tamblocrossinstall::StoredRecord(int index) {
    // A missing record and one that does not parse both come back empty; only the second is
    // logged.
    std::string text = fr::Prefs::GetString(CROSS_INFO + std::to_string(index));
    if (text.empty()) return std::nullopt;
    auto rec = AdsInfor::FromJson(text);
    if (!rec) fr::log::err("cant load Ads infor (", CROSS_INFO, index, ")");
    return rec;
}

void Tamblocrossinstall::Awake() {
    if (instance && instance != this) {
        serviceobject::DestroyDuplicate(this);
        return;
    }
    instance = this;
    serviceobject::Persist(this, "Tamblocrossinstall");
}

void Tamblocrossinstall::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Tamblocrossinstall::Start() {
    // A duplicate must stop here, because its sweep would delete partial files that the live
    // instance is still downloading.
    if (instance != this) return;
    sweepPartialDownloads();
    if (!videoPlayer) videoPlayer = gameObject()->GetComponent<fr::VideoPlayer>();
    if (!videoPlayer) videoPlayer = gameObject()->AddComponent<fr::VideoPlayer>();
    // The promotion repeats for as long as the card is shown.
    videoPlayer->isLooping = true;
    // The render target: the size of the RenderTexture resource.
    if (fr::GameObject* target = fr::Resources::Instantiate("Prefabs/CrossTVVertical")) {
        // The prefab is instantiated only to read its size and is destroyed right after; without
        // it the player keeps its own target size.
        if (auto* rt = target->GetComponent<fr::RenderTexture>()) {
            videoPlayer->targetWidth = rt->width;
            videoPlayer->targetHeight = rt->height;
        }
        fr::World::get().DestroyImmediate(target);
    }
    // Comes after the target size is known, since buildView copies it to the video frame.
    buildView();
}

// The view travels into the slots of scene screens; when a scene reload
// takes it down with its slot, it is built again for the next slot.
bool Tamblocrossinstall::viewAlive() {
    if (viewLife_) return true;
    // Everything that points into the destroyed view is cleared together, so later null checks
    // hold.
    view = nullptr;
    tv = nullptr;
    txtShowName = nullptr;
    obcrossinstall = nullptr;
    tvcg = nullptr;
    return false;
}

void Tamblocrossinstall::buildView() {
    // The canvas follows whichever camera is main, so it outlives scene
    // reloads; a view rebuilt after a reload goes under the same canvas.
    if (!canvas_) canvas_ = fr::Resources::Instantiate("Prefabs/CanvasTemplate", &transform());
    fr::GameObject* canvas = canvas_.get();
    fr::GameObject* viewObj = canvas ? fr::Resources::Instantiate("Prefabs/CrossAds", &canvas->transform()) : nullptr;
    view = viewObj ? viewObj->GetComponent<CrossAdsPrefab>() : nullptr;
    if (!view) {
        fr::log::err("Tamblocrossinstall: the cross-promotion view could not be made; no promotion videos");
        return;
    }
    fr::log::info("CrossAds view created");
    // Set before HideAds below, which returns early while viewLife_ is empty.
    viewLife_ = view;
    tv = view->tv;
    txtShowName = view->txtShowName;
    obcrossinstall = view->obcrossinstall;
    tvcg = tv ? tv->GetComponent<fr::CanvasGroup>() : nullptr;
    if (tv) {
        if (auto* img = tv->GetComponent<fr::Image>()) {
            // A rebuilt view has a new image, so the player must be pointed at it again.
            videoPlayer->targetImage = img;
            tv->transform().setSizeDelta({float(videoPlayer->targetWidth), float(videoPlayer->targetHeight)});
        }
        // Zero scale and zero alpha are the starting state that GrowIn animates to 1.
        tv->transform().setLocalScale({0, 0, 0});
    }
    if (tvcg) tvcg->groupAlpha = 0;
    HideAds();
}

void Tamblocrossinstall::Update() { ExecuteOnMainThread->Drain(); }

void Tamblocrossinstall::InitCrossAds(const std::string& item) {
    fr::log::info("InitCrossAds");
    // The text is copied into the action, so it outlives the caller's string.
    ExecuteOnMainThread->Enqueue([this, item] { ParseAndDownload(item); });
}

void Tamblocrossinstall::ParseAndDownload(const std::string& item) {
    if (item.empty()) return;
    // New entries are appended, so an index counts through every list received in this run.
    for (auto& e : AdsInfor::ParseList(item)) listCrossInfo.push_back(std::move(e));
    // Stored before the downloads finish; ShowCrossAds skips slots whose record or file is
    // missing.
    if (!listCrossInfo.empty()) SetCrossAdsTotal(int(listCrossInfo.size()));
    for (int i = 0; i < int(listCrossInfo.size()); ++i) {
        const AdsInfor& e = listCrossInfo[size_t(i)];
        auto rec = StoredRecord(i);
        std::string file = CachePath(e.ID);
        // A cached video is reused only if the record at the same index has the same ID. If ID 7
        // moves from index 0 to index 1, the record at 1 does not match and the video is fetched
        // again.
        if (rec && rec->ID == e.ID && fileExists(file)) continue;
        removeFile(file);
        StartCoroutine(Download(e, i));
    }
}

void Tamblocrossinstall::DropUnplayable(const AdsInfor& shown) {
    removeFile(CachePath(shown.ID));
    auto again = std::find_if(listCrossInfo.begin(), listCrossInfo.end(), [&](const AdsInfor& e) { return e.ID == shown.ID; });
    auto& ids = downloads_->ids;
    // Fetches again only if the list of this run still has the entry and no download for that ID
    // is waiting or running.
    bool fetch = again != listCrossInfo.end() && std::find(ids.begin(), ids.end(), shown.ID) == ids.end();
    fr::log::err("cached video ", CachePath(shown.ID), " cannot be played; dropped",
                 fetch ? ", fetching it again" : ", fetched again with the next promotion list");
    // The entry's position is passed as the index, so its record is written back to the same slot.
    if (fetch) StartCoroutine(Download(*again, int(again - listCrossInfo.begin())));
}

// The entry is taken by value because the routine runs over many frames, during which
// listCrossInfo may grow and move its elements.
fr::Routine Tamblocrossinstall::Download(AdsInfor entry, int index) {
    if (entry.videoUrl.empty()) co_return;
    // Counted while it waits or runs, however the routine ends (done, or
    // dropped after its component is gone: the counts are shared).
    struct Pending {
        std::shared_ptr<Downloads> d;
        int id;
        bool running = false;
        ~Pending() {
            --d->pending;
            if (running) --d->running;
            if (auto at = std::find(d->ids.begin(), d->ids.end(), id); at != d->ids.end()) d->ids.erase(at);
        }
    } pending{downloads_, entry.ID};
    // The counter and the id go up right after `pending` is built, and its destructor takes them
    // back on every exit below.
    ++downloads_->pending;
    downloads_->ids.push_back(entry.ID);
    while (downloads_->running >= kDownloadsAtOnce) co_await fr::NextFrame{};
    // Nothing suspends between the wait above and this line, so two routines cannot take the same
    // free place. With three downloads, two run and the third checks each frame until one ends.
    ++downloads_->running;
    // Tells the destructor to give a running place back; a routine dropped while waiting never
    // took one.
    pending.running = true;

    std::string file = CachePath(entry.ID);
    fr::http::Request req(entry.videoUrl);
    req.timeoutMs = kDownloadTimeoutMs;
    req.maxBytes = kMaxVideoBytes;
    req.toFile = file;
    fr::log::info("Downloading!", entry.videoUrl);
    CancelOnDrop guard{fr::http::get(req)};
    while (!guard.t->done()) co_await fr::NextFrame{};
    const auto& res = guard.t->response();
    if (!res.ok) {
        fr::log::err("download error ", res.error, " (", entry.videoUrl, ")");
        co_return;
    }
    // Any answer can claim success: only a file the decoder plays is kept
    // (all are, when there is no decoder to ask).
    auto probe = std::async(std::launch::async, [path = res.tempFile] {
        std::string why;
        // An empty result means the file is kept, either because it probed well or because no
        // decoder is ready to judge it.
        if (!fr::videoCodecReady(why) || fr::probeVideo(path, why)) return std::string();
        return why.empty() ? std::string("not a video") : why;
    });
    while (probe.wait_for(std::chrono::seconds(0)) != std::future_status::ready) co_await fr::NextFrame{};
    if (std::string why = probe.get(); !why.empty()) {
        fr::log::err("download error: ", entry.videoUrl, " is not a playable video (", why, ")");
        co_return;
    }
    // The old file is removed only after the new one has passed the probe.
    removeFile(file);
    std::error_code ec;
    std::filesystem::rename(res.tempFile, file, ec);
    if (ec) {
        fr::log::err("download error: cannot move the video into ", file, " (", ec.message(), ")");
        co_return;
    }
    // The record is written after the file is in place. A download that fails earlier leaves no
    // new record, so the next promotion list fetches the entry again.
    fr::Prefs::SetString(CROSS_INFO + std::to_string(index), entry.ToJson());
    fr::Prefs::Save();
    fr::log::info("File Saved!");
}

void Tamblocrossinstall::ShowCrossAds(fr::Transform* containter, float delay) {
    if (!containter) return;
    containter->SetAsLastSibling();
    // buildView writes to the player, so it is not called before Start has set one up.
    if (!viewAlive() && videoPlayer) buildView();
    if (!view || !tv) return;
    // Set on each show, because a rebuilt view starts with no tap action.
    view->OnClickCross = [this] { LoadLinkGame(); };
    fr::Transform& vt = view->transform();
    vt.SetParent(containter, false);
    vt.setLocalPosition({0, 0, 0});
    vt.setLocalRotation(0);
    // Clears what the previous show left behind, so the card grows from nothing again.
    tv->transform().setLocalScale({0, 0, 0});
    if (tvcg) tvcg->groupAlpha = 0;
    tv->transform().setLocalPosition({0, 0, 0});
    view->gameObject()->SetActive(true);

    std::vector<AdsInfor> candidates;
    // Reads the stored records rather than listCrossInfo, so videos cached in an earlier run can
    // be shown before any list arrives.
    for (int i = 0, n = CrossAdsTotal(); i < n; ++i)
        if (auto rec = StoredRecord(i); rec && fileExists(CachePath(rec->ID))) candidates.push_back(*rec);
    if (candidates.empty()) return;
    // The pick is kept in `input`, which later supplies the name text, the tap address and the
    // file to drop if it does not play.
    input = candidates[size_t(fr::Random::Range(0, int(candidates.size())))];
    std::string file = CachePath(input.ID);
    if (!fileExists(file)) return;
    if (videoPlayer) videoPlayer->url = file;
    fr::preloadVideoCodec();  // ready by the time the card has grown in
    // A dummy number that runs from 0 to 1 makes the tween a timer: a delay of 0.5 calls GrowIn
    // after half a second. Shared ownership keeps the number alive for both lambdas.
    auto progress = std::make_shared<float>(0);
    fr::tw::To(
        this, [progress] { return *progress; }, [progress](float v) { *progress = v; }, 1, delay)
        ->OnComplete([this] { GrowIn(); });
}

void Tamblocrossinstall::GrowIn() {
    // The slot and its view may have been destroyed during the delay.
    if (!viewAlive() || !tv) return;
    if (videoPlayer) {
        videoPlayer->Play();
        // Checked after Play: a file that is still not prepared counts as unplayable, and the card
        // stays at zero scale.
        if (!videoPlayer->isPrepared()) {
            std::string why;  // without a decoder nothing plays: the file is not to blame
            if (fr::videoCodecReady(why)) DropUnplayable(input);
            return;
        }
    }
    if (obcrossinstall) {
        obcrossinstall->SetActive(true);
        obcrossinstall->transform().setLocalScale({1, 1, 1});
    }
    tv->SetActive(true);
    auto grow = fr::tw::Scale(tv->transform(), 1.0f, kGrowSeconds);
    // The curve is copied into the easing function, so the tween does not depend on the view for
    // it. With no keys, the tween keeps its default easing.
    if (view && !view->curveIn.keys.empty()) grow->SetEase([curve = view->curveIn](float t) { return curve(t); });
    if (tvcg) fr::tw::Fade(tvcg, 1.0f, kGrowSeconds)->SetEase(fr::Ease::InQuad);
    if (txtShowName) txtShowName->text = input.NameGame;
}

void Tamblocrossinstall::HideAds() {
    // Also protects the pointers used below, which viewAlive clears when the view is gone.
    if (!viewAlive()) return;
    view->gameObject()->SetActive(false);
    if (tv) tv->SetActive(false);
    if (obcrossinstall) obcrossinstall->SetActive(false);
}

void Tamblocrossinstall::LoadLinkGame() {
    if (fr::platform::internetReachability() != fr::platform::Reachability::NotReachable) {
        fr::platform::openUrl(input.GameUrl);
    } else if (viewAlive() && txtShowName) {
        // Replaces the game's name until the next GrowIn writes it again.
        txtShowName->text = "Connect Internet!";
    }
}

}  // namespace game
