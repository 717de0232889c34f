#pragma once

#include "engine/core/Colour.h"
#include "engine/core/Component.h"
#include "engine/ui/Picture.h"

namespace engine {

// A picture on the interface, drawn multiplied by its tint colour over its element's UiRect.
// Without a picture it draws a plain rectangle of the tint colour (panels, backgrounds).
class PictureWidget : public Component {
public:
    const Picture& GetPicture() const { return _picture; }
    void SetPicture(Picture picture) { _picture = std::move(picture); }
    void ClearPicture() { _picture = {}; }
    Colour Tint() const { return _tint; }
    void SetTint(Colour tint) { _tint = tint; }

private:
    Picture _picture;
    Colour _tint{1.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace engine
