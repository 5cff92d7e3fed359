#pragma once
// The level selection screen: a recycling scroll list of rows of two levels
// and one promotion footer cell. It positions itself on the player's
// progress whenever it opens.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/ui/RecyclingList.hpp"

namespace game {

// List entries.
struct Data {
    virtual ~Data() = default;
};
struct RowData : Data {
    int idRow = 0;  // counted from 1
};
struct FooterData : Data {};

class ListLevel : public fr::Component, public fr::RecyclingListDelegate {
public:
    static constexpr float kCellSize = 275;

    fr::GameObject* container = nullptr;
    fr::RecyclingList* scroller = nullptr;
    std::string rowCellTemplate = "Prefabs/LevelCell";        // a LevelCellView
    std::string footerCellTemplate = "Prefabs/CrossAdsCell";  // a CrossAdsCellView
    int numberOfCellsPerRow = 2;
    std::vector<std::unique_ptr<Data>> _data;

    void Start() override;

    void OnOpen(bool scrollToFirst, bool firstOpen);
    void OnClose();
    void OnBeginDrag();
    bool isOpen() const { return container && container->activeInHierarchy(); }

    // The entry positioned on and its offset, as the last JumpToData chose them.
    int targetRow() const { return targetRow_; }
    float targetOffset() const { return targetOffset_; }
    // Rows of two levels (whatever numberOfCellsPerRow says), then the footer.
    static int RowCount();

    // RecyclingListDelegate
    int GetNumberOfCells(fr::RecyclingList& list) override;
    float GetCellViewSize(fr::RecyclingList& list, int dataIndex) override;
    fr::CellView* GetCellView(fr::RecyclingList& list, int dataIndex, int cellIndex) override;

private:
    void buildData();
    void JumpToData(bool firstOpen, bool scrollToFirst);
    void reload();
    int targetRow_ = -1;
    float targetOffset_ = 0;
};

}  // namespace game
