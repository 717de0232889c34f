#pragma once

// What the notebook of mistakes, the pause menu's two tiles for it and the menu's question before
// leaving say to the player, in one place, so that a catalogue of texts can take them over as they are.
namespace notebook_texts {

inline constexpr const char* Mistakes = "Mistakes";
inline constexpr const char* NameAndFlag = "Name and flag";
inline constexpr const char* YourAnswer = "Your answer";
inline constexpr const char* RightAnswer = "Right answer";
inline constexpr const char* AnsweredRightLater = "Answered right later";
inline constexpr const char* NoMistakesYet = "No mistakes yet";
inline constexpr const char* Back = "Back";
// The pause menu's question before a level is left, for the game or for the name screen, and
// the caption of the button that leaves.
inline constexpr const char* LeaveTheGame = "Leave the game?\nThis level will be lost.";
inline constexpr const char* LeaveForTheNameScreen = "New name or flag?\nThis level will be lost.";
inline constexpr const char* Leave = "Leave";
inline constexpr const char* Change = "Change";

} // namespace notebook_texts
