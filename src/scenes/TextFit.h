#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/TextLabel.h"

#include <functional>
#include <string>

// Keeps a one-line label within its width whatever it is given: the font shrinks from
// _maxFontSize, but never below _minFontSize, which still reads on a phone; a text too long even
// then asks _grow to widen what holds it (a name plate), by steps of GrowthStep up to _maxGrowth.
// Refits whenever the text changes.
class TextFit : public engine::Component {
public:
    engine::WeakRef<engine::TextLabel> _label;
    float _maxFontSize = 32.0f;
    float _minFontSize = 20.0f;
    // Room for the text with no growth, in the label's units.
    float _width = 100.0f;
    float _maxGrowth = 0.0f;
    // Called with the growth in units (0 to undo it) each time it changes.
    std::function<void(float growth)> _grow;

    // Growth comes in whole steps, so a plate's shape is made once per step, not per name.
    static constexpr float GrowthStep = 8.0f;

    // A fit for label on its own object: within width, from maxFontSize down to minFontSize.
    static TextFit& AddTo(engine::TextLabel& label, float width, float minFontSize, float maxFontSize);

    float Growth() const { return _growth; }
    // Fits now; done every frame anyway when the text has changed.
    void Fit();

protected:
    void OnFirstFrame() override { Fit(); }
    void OnFrame() override;

private:
    std::string _fitted;
    bool _hasFitted = false;
    float _growth = 0.0f;
};
