#pragma once
// The words the physics actors share: the tags that scene objects carry (the
// other party of a contact is recognised by its tag alone, compared exactly)
// and the animation names that actors ask of their skeletons.

namespace game::tags {
inline constexpr const char* Man = "man";              // the hero
inline constexpr const char* Obj = "obj";              // an enemy
inline constexpr const char* Other = "other";          // a bystander
inline constexpr const char* Bom = "bom";              // a bomb
inline constexpr const char* Thorn = "thorn";          // spikes
inline constexpr const char* Stone = "stone";          // a falling stone
inline constexpr const char* Bar = "bar";              // a barrier: walkers turn around
inline constexpr const char* Lost = "lost";            // touching it loses at once
inline constexpr const char* Arrow = "arrow";          // sets a bystander walking
inline constexpr const char* Parent = "parent";        // a carrier that adopts bombs
inline constexpr const char* Drop = "drop";            // the hero starts falling
inline constexpr const char* Drop1 = "drop1";          // the hero lands
inline constexpr const char* DropMan = "dropMan";      // hero: initial facing and speed
inline constexpr const char* DropMan1 = "dropMan1";    // hero: opposite facing and speed
inline constexpr const char* DropObj = "dropObj";      // enemy: initial facing and speed
inline constexpr const char* DropOther = "dropOther";  // bystander turns around
inline constexpr const char* Droplv1 = "droplv1";      // re-parent under the first alternative
inline constexpr const char* Droplv2 = "droplv2";      // re-parent under the second alternative
inline constexpr const char* ObjL = "obj_l";           // hero mirrors its enemy
inline constexpr const char* Win = "win";              // the home's door
inline constexpr const char* Home = "home";            // inside the home
inline constexpr const char* Winlv1 = "winlv1";        // the hero waits here
inline constexpr const char* Thief = "thief";          // thief ending
inline constexpr const char* Link = "link";            // a rope that a swipe cuts
}  // namespace game::tags

namespace game::anims {
inline constexpr const char* Walk1 = "z_walk_1";
inline constexpr const char* Walk2 = "z_walk_2";
inline constexpr const char* Walk4 = "z_walk_4";
inline constexpr const char* Idle1 = "z_idle_1";
inline constexpr const char* Idle2 = "z_idle_2";
inline constexpr const char* Fall = "z_roi";
inline constexpr const char* GoHome = "z_go_home";
inline constexpr const char* Love = "z_love";
inline constexpr const char* HeroDeath = "z_chet_1";
inline constexpr const char* EnemyMove = "move";
inline constexpr const char* GirlWalk = "z_walk";
inline constexpr const char* BombBlast = "no";
inline constexpr const char* EnemyDeath = "z_enemy_chet";
inline constexpr const char* GirlDeath = "z_bi_danh_chet";
inline constexpr const char* GirlScared = "z_dung_so_hai";
}  // namespace game::anims
