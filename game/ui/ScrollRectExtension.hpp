#pragma once
// Centres a child of a plain scroll view on that view, at once.
namespace fr {
class ScrollRect;
class Transform;
}  // namespace fr

namespace game {

struct ScrollRectExtension {
    static void CenterOnItem(fr::ScrollRect& scrollRect, fr::Transform& target);
};

}  // namespace game
