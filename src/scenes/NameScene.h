#pragma once

namespace engine {
class Scene;
}

// The scene "Name". With showLog, the on-screen log of the confirm button (hits under the flag
// marker, the flag taken) shows at the bottom: a debugging aid, not for players.
void BuildNameScene(engine::Scene& scene, bool showLog = false);
