#include "ui/ImageLocalizer.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "story/StringsProject.h"

namespace game {

void ImageLocalizer::Awake() {
    image.value = GetComponent<engine::Image>();
}

void ImageLocalizer::Start() {
    if (StringsProject* strings = GameApplication::Strings.get())
        Subscribe(strings->OnLocalizationChanged, [this] { OnLocalizationChanged(); });
    OnLocalizationChanged();
}

void ImageLocalizer::OnLocalizationChanged() {
    if (!image.value) {
        image.value = GetComponent<engine::Image>();
    }
    if (!image.value)
        engine::Log::Info("Image is null!");
    if (!EN)
        engine::Log::Info("EN is null!");
    if (!RU)
        engine::Log::Info("RU is null!");
    if (!image.value) {
        return;
    }
    const bool english =
        GameApplication::Strings && GameApplication::Strings->GetCurrentLanguage() == "EN";
    image.value->sprite = english ? EN : RU;
}

}  // namespace game
