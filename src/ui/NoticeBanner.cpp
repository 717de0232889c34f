#include "ui/NoticeBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

void NoticeBanner::Refresh() {
    const std::string text = GetEngine().Notices().Current(GetEngine().Time().runTime);
    if (engine::TextLabel* label = _text.Get(); label != nullptr && label->Text() != text) {
        label->SetText(text);
    }
    if (engine::SceneObject* box = _box.Get(); box != nullptr && box->ActiveSelf() != !text.empty()) {
        box->SetActive(!text.empty());
    }
}
