#pragma once

#include "Wav.h"

// One-shot game effects, mono, each brought to the same loudness (its loudest 400 ms) so they sit
// together at the one volume the game plays them at; a peak ceiling keeps the sparse ones clean.
namespace brainfall::sound {

inline constexpr double kEffectLufs = -19.0;
inline constexpr double kEffectCeilingDb = -1.0;

Audio makeQuestionAnswered(); // soft tap on an answer button
Audio makeSuccessfulAnswer(); // rising bell chime
Audio makeFailAnswer();       // low buzzer
Audio makeFlop();             // trapdoor drop / body landing thud
Audio makeIceBreak();         // crack, then shards tinkling
Audio makeCatapultActive();   // catapult arm springing loose
Audio makeScream();           // cartoon "aaaah" falling away
Audio makeShowQuestion();     // swoosh as the question card flies in
Audio makeChallengerChange(); // little fanfare for the next contestant
// The interface's own: the end cards and the answer in an opponent's bubble.
Audio makeLevelWin();     // short fanfare as the win card shows
Audio makeLevelLose();    // sad trombone as the lose card shows
Audio makeBubbleAnswer(); // soft pop as an opponent's answer shows

} // namespace brainfall::sound
