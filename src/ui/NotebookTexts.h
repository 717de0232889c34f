#pragma once

// What the notebook of mistakes and the pause menu's two rows for it say to the player, in one
// place, so that a catalogue of texts can take them over as they are.
namespace notebook_texts {

inline constexpr const char* Mistakes = "Mistakes";
inline constexpr const char* NameAndFlag = "Name and flag";
inline constexpr const char* YourAnswer = "Your answer";
inline constexpr const char* RightAnswer = "Right answer";
inline constexpr const char* AnsweredRightLater = "Answered right later";
inline constexpr const char* NoMistakesYet = "No mistakes yet";
inline constexpr const char* Back = "Back";

} // namespace notebook_texts
