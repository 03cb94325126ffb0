#pragma once

#include <array>

#ifndef CHATQUEST_STORE_PAGE
#define CHATQUEST_STORE_PAGE ""
#endif

namespace game {

// Values fixed when the game is built: the web pages it opens and the developer code. Kept in
// one place so a release changes them here and nowhere else.
struct BuildSettings {
    static constexpr const char* PrivacyPolicyPage = "https://chatquest.example.org/privacy";
    // Empty when the build is not published in a store: then the game never asks for a rating.
    static constexpr const char* StorePage = CHATQUEST_STORE_PAGE;
    static constexpr const char* SocialGroupPageRu = "https://chatquest.example.org/community/ru";
    static constexpr const char* SocialGroupPageEn = "https://chatquest.example.org/community/en";

    // The presses of the menu's two hidden buttons that switch on developer mode: 1 the left
    // button, 2 the right one, all within the code's time window.
    static constexpr std::array<int, 12> CheatCode = {1, 1, 2, 1, 2, 2, 1, 2, 1, 1, 2, 2};
};

}  // namespace game
