#pragma once
// Ready-made tweens of transforms and alphas. Each one targets its transform
// (or fadeable component) so that KillTarget finds it and it ends silently
// when the object goes.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Fadeable.hpp"
#include "engine/tween/Tween.hpp"

namespace fr::tw {

using FloatTween = ValueTween<float>;
using Vec3Tween = ValueTween<Vec3>;

std::shared_ptr<Vec3Tween> Move(Transform& t, Vec3 to, float duration);  // world position
std::shared_ptr<Vec3Tween> LocalMove(Transform& t, Vec3 to, float duration);
std::shared_ptr<FloatTween> MoveX(Transform& t, float to, float duration);
std::shared_ptr<FloatTween> MoveY(Transform& t, float to, float duration);
std::shared_ptr<FloatTween> LocalMoveX(Transform& t, float to, float duration);
std::shared_ptr<FloatTween> LocalMoveY(Transform& t, float to, float duration);
std::shared_ptr<Vec3Tween> Scale(Transform& t, Vec3 to, float duration);
std::shared_ptr<Vec3Tween> Scale(Transform& t, float to, float duration);
std::shared_ptr<FloatTween> Rotate(Transform& t, float toDeg, float duration);  // world z
std::shared_ptr<FloatTween> LocalRotate(Transform& t, float toDeg, float duration);
std::shared_ptr<Vec3Tween> AnchorPos(Transform& t, Vec2 to, float duration);
// Fades the first fadeable component of the object; nullptr if it has none.
std::shared_ptr<FloatTween> Fade(GameObject* go, float to, float duration);
std::shared_ptr<FloatTween> Fade(Component* fadeable, float to, float duration);
// Along the points (world positions), at constant speed.
std::shared_ptr<PathTween> Path(Transform& t, std::vector<Vec3> points, float duration);
// A plain value with a getter and setter; `owner` ends it when destroyed.
std::shared_ptr<FloatTween> To(Object* owner, std::function<float()> get, std::function<void(float)> set, float to,
                               float duration);
// An empty timeline; `owner` (may be null) ends it when destroyed.
std::shared_ptr<Sequence> NewSequence(Object* owner = nullptr);
// A delay that calls back; the tween service's "delayed call".
std::shared_ptr<Sequence> DelayedCall(Object* owner, float seconds, std::function<void()> f);

inline int Kill(const void* target, bool complete = false) { return TweenManager::get().KillTarget(target, complete); }

}  // namespace fr::tw
