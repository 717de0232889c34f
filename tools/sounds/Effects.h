#pragma once

#include "Wav.h"

// One-shot game effects, mono, peak-normalised to the same loudness so the mixer needs no per-file trims.
namespace brainfall::sound {

inline constexpr double kEffectPeakDb = -3.0;

Audio makeQuestionAnswered(); // soft tap on an answer button
Audio makeSuccessfulAnswer(); // rising bell chime
Audio makeFailAnswer();       // low buzzer
Audio makeFlop();             // trapdoor drop / body landing thud
Audio makeIceBreak();         // crack, then shards tinkling
Audio makeCatapultActive();   // catapult arm springing loose
Audio makeScream();           // cartoon "aaaah" falling away
Audio makeShowQuestion();     // swoosh as the question card flies in
Audio makeChallengerChange(); // little fanfare for the next contestant

} // namespace brainfall::sound
