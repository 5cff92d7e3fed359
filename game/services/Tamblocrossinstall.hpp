#pragma once
// The cross-promotion videos: parses the remote list, downloads each
// promoted game's video into the cache ("cache<ID>.mp4" in the save
// directory), remembers what it cached ("adsInfor<i>", "CROSS_TOTAL"), and
// moves its one video view into whichever slot asks, growing it in with a
// randomly chosen cached video. A tap opens the game's page.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/services/AdsInfor.hpp"
#include "game/services/MainThreadQueue.hpp"
#include "game/services/ServiceObject.hpp"

namespace fr {
class CanvasGroup;
class Text;
class VideoPlayer;
}  // namespace fr

namespace game {

class CrossAdsPrefab;

class Tamblocrossinstall : public fr::Component, public ServiceComponent {
public:
    static inline Tamblocrossinstall* instance = nullptr;
    static constexpr const char* CROSS_INFO = "adsInfor";
    static constexpr const char* CROSS_TOTAL = "CROSS_TOTAL";
    static constexpr float kGrowSeconds = 0.35f;

    fr::VideoPlayer* videoPlayer = nullptr;
    CrossAdsPrefab* view = nullptr;
    fr::GameObject* tv = nullptr;
    fr::GameObject* obcrossinstall = nullptr;
    fr::CanvasGroup* tvcg = nullptr;
    fr::Text* txtShowName = nullptr;
    std::vector<AdsInfor> listCrossInfo;
    AdsInfor input;
    std::shared_ptr<MainThreadQueue> ExecuteOnMainThread = MainThreadQueue::make();

    static int CrossAdsTotal();
    static void SetCrossAdsTotal(int n);
    // The cache file of a promoted game.
    static std::string CachePath(int id);
    // The stored record at an index; none when absent, empty or damaged.
    static std::optional<AdsInfor> StoredRecord(int index);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // A world torn down without callbacks (tests) must not leave a stale instance.
    ~Tamblocrossinstall() override {
        if (instance == this) instance = nullptr;
    }

    void InitCrossAds(const std::string& item);
    void ShowCrossAds(fr::Transform* containter, float delay);
    void HideAds();
    void LoadLinkGame();

    // Downloads still running or waiting for their turn.
    int downloading() const { return downloads_->pending; }

private:
    void ParseAndDownload(const std::string& item);
    fr::Routine Download(AdsInfor entry, int index);
    void GrowIn();
    // A cached video that does not play is deleted and, when this run's
    // list holds its game, downloaded again.
    void DropUnplayable(const AdsInfor& shown);
    struct Downloads {
        int pending = 0;  // waiting or running
        int running = 0;
        std::vector<int> ids;  // of the games being downloaded
    };
    std::shared_ptr<Downloads> downloads_ = std::make_shared<Downloads>();

private:
    bool viewAlive();
    void buildView();
    fr::Ref<CrossAdsPrefab> viewLife_;
    // The canvas the view is made under; made once, it stays with this object.
    fr::Ref<fr::GameObject> canvas_;
};

}  // namespace game
