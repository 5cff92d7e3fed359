/*
 * The dispatcher matches names by content and callbacks by argument types, so sender and listener
 * must agree on both.
 */
#pragma once
// Event names of the dispatcher.

namespace game::EventName {

inline constexpr const char* On_Coin_Changed = "On_Coin_Changed";
inline constexpr const char* On_Hint_Changed = "On_Hint_Changed";
inline constexpr const char* On_Coin_Changed_At_GameOver = "On_Coin_Changed_At_GameOver";
inline constexpr const char* On_Draw_Received_Result = "On_Draw_Received_Result";

}  // namespace game::EventName
