#pragma once
// Every wait of the physics actors' sequences, in seconds of game time from
// the contact or trigger overlap that starts it. The outcomes' delays are
// what a player feels between a meeting and the popup; the others pace the
// poses in between.
namespace game::delays {

// The hero.
inline constexpr float kLoveWin = 0.15f;     // met the bystander: the love pose once more, then the win
inline constexpr float kHomeWin = 0.2f;      // inside the home: the hero vanishes and the win is reported
inline constexpr float kThiefWin = 0.3f;     // thief ending: the loot shows and the win is reported
inline constexpr float kBlownUpLoss = 1.4f;  // a bomb hit the hero: the loss, and the hero is gone
inline constexpr float kStoneLoss = 1.2f;    // a stone hit the hero: the loss
inline constexpr float kCaughtStop = 0.2f;   // an enemy touched the hero: hero and scene stop
inline constexpr float kDeathPose = 0.4f;    // an enemy caught the hero: the death pose starts
inline constexpr float kDoorWait = 2.0f;     // at the home's door: the doors open and the hero walks in

// The enemy.
inline constexpr float kHeroLoss = 2.0f;             // met the hero: the loss
inline constexpr float kHeroRemoved = 0.2f;          // an armed enemy took the hero out of the scene
inline constexpr float kTurnedToHeroStop = 0.12f;    // turned to face the hero who entered it: stands
inline constexpr float kBystanderLoss = 1.5f;        // attacked a bystander: the loss
inline constexpr float kBystanderAttackStop = 0.2f;  // attacking a bystander: stands (and, by contact, stops the scene)
inline constexpr float kFightRecovery = 1.0f;        // an armed enemy walks on after fighting another enemy
inline constexpr float kFightDeath = 0.2f;           // an ordinary enemy that met another enemy is gone
inline constexpr float kEnemyReplay = 1.0f;          // from this long after the scene stopped: replays `move`

// The enemy and the bystander.
inline constexpr float kBlownUpGone = 0.6f;  // a bomb hit it: it is gone (a bystander's loss with it)

// The bystander.
inline constexpr float kBystanderReplay = 0.8f;  // from this long after the scene stopped: replays `strMove`
inline constexpr float kWinPoseOnce = 0.5f;      // met the hero: the win animation once more, not looping
inline constexpr float kKilledStop = 0.12f;      // killed by an enemy: stands
inline constexpr float kKilledPose = 0.5f;       // killed by an enemy: the death pose (or it vanishes)

// Bombs and spikes.
inline constexpr float kBlastGone = 0.5f;        // an exploded bomb is gone
inline constexpr float kSpikedEnemyGone = 0.5f;  // an enemy on the spikes is gone

}  // namespace game::delays
