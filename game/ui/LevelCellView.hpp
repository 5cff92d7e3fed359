#pragma once
// The cells of the level list: a row of level buttons (LevelCellView with its
// LevelRowCellView per level) and the promotion footer (CrossAdsCellView).
#include <memory>
#include <vector>

#include "engine/data/FieldCodec.hpp"
#include "engine/ui/RecyclingList.hpp"
#include "game/ui/ListLevel.hpp"

namespace fr {
class Button;
class Image;
class Text;
}  // namespace fr

namespace game {

class CrossAdsEvent;

// One level button of a row: passed, current or locked.
class LevelRowCellView : public fr::Component {
public:
    enum class Look { Passed, Current, Locked };

    int ID = 0;
    fr::GameObject* container = nullptr;
    fr::Text* itemLevelIdText = nullptr;
    fr::Image* bgImage = nullptr;
    fr::AssetPath spritePass;
    fr::AssetPath spriteNotPass;
    fr::AssetPath SpriteProcessing;
    fr::GameObject* lockObj = nullptr;
    fr::GameObject* doneObj = nullptr;
    fr::GameObject* playingObj = nullptr;
    fr::Button* button = nullptr;

    // The look of level `id` for the stored progress.
    static Look LookOf(int id);

    void SetData(const std::vector<std::unique_ptr<Data>>* data, int idCell);
    void OnLevelButtonClick();
    void SoundLevelClick();
    Look look() const { return look_; }

private:
    Look look_ = Look::Locked;
};

class LevelCellView : public fr::CellView {
public:
    std::vector<LevelRowCellView*> rowCellViews;

    void SetData(const std::vector<std::unique_ptr<Data>>& data, int startingIndex);
    void RefreshCellView() override;

private:
    const std::vector<std::unique_ptr<Data>>* data_ = nullptr;
    int start_ = 0;
};

// The footer: a promotion slot, shown once when the cell is first made.
class CrossAdsCellView : public fr::CellView {
public:
    CrossAdsEvent* crossAds = nullptr;
    void Start() override;
};

}  // namespace game
