#ifdef __EMSCRIPTEN__

#include "engine/sdl/SdlAccessibility.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/ui/Announcer.h"

namespace engine::sdl {

namespace {

// The page's side is web/speech.js; these do nothing when it is missing.
EM_JS(void, PageSay, (const char* text), {
    if (Module.chatquestSpeech)
        Module.chatquestSpeech.say(UTF8ToString(text));
});
EM_JS(void, PageOffer, (const char* json), {
    if (Module.chatquestSpeech)
        Module.chatquestSpeech.offer(JSON.parse(UTF8ToString(json)));
});
EM_JS(int, PageWantsLessMotion, (),
      { return Module.chatquestSpeech && Module.chatquestSpeech.reducedMotion() ? 1 : 0; });

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

class PageListener : public Announcer::IListener {
public:
    void Said(const std::string& text) override { PageSay(text.c_str()); }
    void ActionsChanged(const std::vector<Announcer::Action>& actions) override {
        std::string json = "[";
        for (const Announcer::Action& action : actions) {
            json += json.size() > 1 ? ",{\"label\":" : "{\"label\":";
            AppendJsonString(json, action.label);
            json += action.kind == Announcer::ActionKind::Answer ? ",\"kind\":\"answer\"}"
                                                                 : ",\"kind\":\"toolbar\"}";
        }
        json += "]";
        PageOffer(json.c_str());
    }
};

}  // namespace

void SpeakToThePage() {
    static PageListener listener;
    Announcer::SetListener(&listener);
    Announcer::SetReducedMotion(PageWantsLessMotion() != 0);
}

}  // namespace engine::sdl

// Called by the page's buttons, between frames: the press is made in the next frame, and an
// event wakes a sleeping loop so that there is one.
extern "C" EMSCRIPTEN_KEEPALIVE void chatquest_press_action(int index) {
    if (index < 0)
        return;
    engine::Announcer::RequestPress(static_cast<std::size_t>(index));
    SDL_Event wake{};
    wake.type = SDL_WINDOWEVENT;
    wake.window.event = SDL_WINDOWEVENT_EXPOSED;
    SDL_PushEvent(&wake);
}

extern "C" EMSCRIPTEN_KEEPALIVE void chatquest_set_reduced_motion(int reduced) {
    engine::Announcer::SetReducedMotion(reduced != 0);
}

#endif
