/*
 * Helpers that let actors drive animation, sound, the scene and the controller without testing
 * their own pointers first. Unset skeletons, clips, levels, parents and objects are skipped here,
 * while transforms come by reference and must exist. A scene counts as stopped when the level's
 * `isPlay` is true; a null level never does.
 */
#include "game/actors/ActorKit.hpp"

#include "engine/anim/SkeletonAnimation.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/sound/SoundManager.hpp"

namespace game::actor {

void play(fr::SkeletonAnimation* skeleton, int track, const std::string& name, bool loop) {
    if (skeleton && !name.empty()) skeleton->state().SetAnimation(track, name, loop);
}

void mirror(fr::Transform& t) {
    fr::Vec3 s = t.localScale();
    t.setLocalScale({-s.x, s.y, s.z});
}

void setFacing(fr::Transform& t, float x, float y) {
    fr::Vec3 s = t.localScale();
    t.setLocalScale({x, y, s.z});
}

void playClip(fr::AudioClip* clip) {
    if (clip && SoundManager::instance) SoundManager::instance->PlayAudioClip(clip);
}

void stopScene(Level* lv) {
    if (lv) lv->isPlay = true;
}

bool sceneStopped(const Level* lv) { return lv && lv->isPlay; }

void reportWin(const fr::Component* actor) {
    if (auto* gc = GameController::instance) gc->CheckWin(actor);
}

void reportFalse(const fr::Component* actor) {
    if (auto* gc = GameController::instance) gc->CheckFalse(actor);
}

void reparent(fr::Transform& t, fr::Transform* parent) {
    if (parent) t.SetParent(parent, true);
}

// A speed of 3 with a dt of 0.02 adds 0.06 to x, and a negative speed moves left.
void walk(fr::Transform& t, float speed, float dt) {
    if (speed == 0) return;
    fr::Vec3 p = t.position();
    p.x += speed * dt;
    t.setPosition(p);
}

void setActive(fr::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace game::actor
