/*
 * Compares the screen's shape with the one last applied and moves the listed elements only when it
 * changes.
 */
#include "ui/OrientationLayout.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

void OrientationLayout::Place(bool always) {
    const bool wide = engine::Canvas::IsLandscape(GetEngine().Interface().ScreenSize());
    // _wide starts as false, so without always an upright window would count as unchanged at
    // creation and never get its placements.
    if (wide == _wide && !always) {
        return;
    }
    _wide = wide;
    for (const Placement& placement : _placements) {
        if (engine::UiRect* rect = placement.rect.Get()) {
            rect->SetAnchoredPosition(wide ? placement.wide : placement.upright);
            rect->sizeDelta = wide ? placement.wideSize : placement.uprightSize;
        }
    }
}
