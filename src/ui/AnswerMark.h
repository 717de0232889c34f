#pragma once

// What the question viewer says of an answer slot: untouched, tapped, or judged.
enum class AnswerMark { Resting, Chosen, Right, Wrong };
