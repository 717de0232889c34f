#pragma once

namespace engine {
class Scene;
}

class MistakesPage;

// The notebook of mistakes: a canvas of its own over the pause menu's, with a card of two
// entries, the page number, the arrows and "Back", hidden until the menu opens it.
MistakesPage& BuildMistakesPage(engine::Scene& scene);
