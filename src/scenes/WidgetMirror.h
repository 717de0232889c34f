#pragma once

#include "engine/core/Component.h"
#include "engine/core/WeakRef.h"

// Keeps one component switched on exactly while another is: a shape drawn in pieces (the plus
// sign's second stroke) follows the widget that game code switches.
class WidgetMirror : public engine::Component {
public:
    engine::WeakRef<engine::Component> _source;
    engine::WeakRef<engine::Component> _target;

protected:
    void OnCreate() override { Follow(); }
    void OnFrame() override { Follow(); }

private:
    void Follow() {
        if (_source && _target && _target->Enabled() != _source->Enabled()) {
            _target->SetEnabled(_source->Enabled());
        }
    }
};
