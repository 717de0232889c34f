#pragma once

namespace engine {
class Scene;
}

class PauseMenu;

// Whether a scene shows the small pause button in its top corner (the levels do).
enum class PauseButton { Hidden, Shown };
// Whether the menu offers the way to the name screen (everywhere but on that screen).
enum class NameChange { Offered, Hidden };

// The pause menu of a scene: a canvas over everything with the overlay (a dimming shade and a
// card with "Resume", "Music", "Sounds", "Quit" and "Language", and under them "Mistakes" and
// "Name and flag"), hidden until the menu opens, and the notebook of mistakes it opens. A level's
// (its corner button shown) is titled "Paused" and asks before Quit leaves; the title and name
// screens' is titled "Menu" and leaves at once.
PauseMenu& BuildPauseMenu(engine::Scene& scene, PauseButton button, NameChange name = NameChange::Offered);
