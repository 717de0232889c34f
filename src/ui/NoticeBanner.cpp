/*
 * Asks the engine for the current notice as the component is created and then each frame, and
 * brings the label and the box into line with it. Each is touched only when it differs from what
 * is wanted.
 */
#include "ui/NoticeBanner.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "ui/LanguageSettings.h"
#include "ui/LocalisedText.h"

std::string NoticeBanner::Say(const engine::PlayerNotices::Shown& notice, const TextCatalogue& texts) {
    if (notice.kind == "CannotSave") {
        return texts.Format(TextKey::NoticeCannotSave, {{"reason", notice.detail}});
    }
    if (notice.kind == "QuestionsBroken") {
        return std::string(texts.Get(TextKey::NoticeQuestionsBroken));
    }
    // A notice the interface has no words of its own for: as it was posted.
    return notice.text;
}

void NoticeBanner::Refresh() {
    const engine::PlayerNotices::Shown notice =
        GetEngine().Notices().CurrentNotice(GetEngine().Time().runTime);
    // The comparison is with the wording in the current language, so an unchanged notice does not
    // set the label again every frame. An empty notice empties the label too.
    if (engine::TextLabel* label = _text.Get();
        label != nullptr && label->Text() != Say(notice, LanguageSettings::Texts(GetEngine()))) {
        LocalisedText::Show(*label, [notice](const TextCatalogue& texts) { return Say(notice, texts); });
    }
    if (engine::SceneObject* box = _box.Get(); box != nullptr && box->ActiveSelf() != !notice.text.empty()) {
        box->SetActive(!notice.text.empty());
    }
}
