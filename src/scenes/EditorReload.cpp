#include "scenes/EditorReload.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "quest/Mode.h"
#include "quest/Quest.h"
#include "save/QuestSave.h"
#include "scenes/ErrorScene.h"
#include "scenes/QuestScene.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "story/ChapterFiles.h"
#include "story/ChapterScript.h"
#include "story/ChapterText.h"
#include "story/ContentError.h"
#include "story/Dialogue.h"
#include "story/StringTable.h"
#include "story/StringsProject.h"

namespace game {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kIssuesShown = 4;

std::string ReadOrThrow(const fs::path& path) {
    const std::optional<std::string> text = engine::Files::ReadText(path);
    if (!text) {
        throw ContentError(path.filename().string() + ": cannot be read");
    }
    return *text;
}

// The chapter whose text a ".chapter" file of this name holds.
std::string TextChapterId(const std::string& name) {
    return ChapterFiles::IdOf(
        name.substr(0, name.size() - std::string_view(ChapterText::EXTENSION).size()));
}

}  // namespace

void EditorReload::AttachTo(engine::GameObject* quest) {
    using scenekit::AddImage;
    using scenekit::AddText;
    using scenekit::Fill;
    using scenekit::Place;
    using scenekit::TextStyle;
    constexpr float kHeight = 340;
    engine::GameObject* panel =
        Place(scenekit::Node(quest, PANEL), {0.5f, 1}, {0.5f, 1}, {0, -Theme::TopBarHeight - 12},
              {Theme::WindowWidth + 80, kHeight});
    AddImage(panel, Theme::Card, Theme::WindowRadius);
    AddImage(Place(scenekit::Node(panel, "Mark"), {0, 0.5f}, {0, 0.5f}, {10, 0},
                   {8, kHeight - 2 * Theme::WindowRadius}),
             Theme::Danger, 4);
    TextStyle caption;
    caption.size = Theme::SmallButtonSize;
    caption.style = engine::FontStyle::Bold;
    caption.alignment = engine::TextAnchor::UpperLeft;
    caption.color = Theme::Danger;
    AddText(Fill(scenekit::Node(panel, "Caption"), 36, kHeight - 90, 24, 20),
            "Изменение не загрузилось\nThe change did not load", caption);
    TextStyle body;
    body.size = Theme::SmallButtonSize;
    body.alignment = engine::TextAnchor::UpperLeft;
    body.color = Theme::CardText;
    body.font = Theme::MonoFont;
    AddText(Fill(scenekit::Node(panel, "Message"), 36, 20, 24, 100), "", body);
    panel->SetActive(false);
    quest->AddComponent<EditorReload>();
}

void EditorReload::Start() {
    watch.value = std::make_unique<engine::FileWatch>(
        engine::Files::AssetsDir(), std::vector<std::string>{".json", ChapterText::EXTENSION});
    StartCoroutine(Watch());
}

engine::Coroutine EditorReload::Watch() {
    while (true) {
        co_await engine::WaitForSecondsRealtime{POLL_SECONDS};
        Check();
    }
}

void EditorReload::Check() {
    if (!watch.value) {
        return;
    }
    const std::vector<fs::path> changed = watch.value->Poll();
    if (changed.empty()) {
        return;
    }
    std::string why;
    if (!Prepare(changed, why)) {
        engine::Log::Warning("Editor: the change did not load: " + why);
        ShowError(why);
        return;
    }
    Reload();
}

bool EditorReload::Prepare(const std::vector<fs::path>& changed, std::string& why) {
    compiled.value.clear();
    restored.value.clear();
    stringsChanged.value = false;
    std::vector<std::string> problems;
    for (const fs::path& path : changed) {
        const std::string name = path.filename().string();
        try {
            if (name == StringsProject::FILE_NAME) {
                StringsProject::Parse(ReadOrThrow(path));
                stringsChanged.value = true;
            } else if (path.extension() == ".json") {
                const std::string id = ChapterFiles::IdOf(path.stem().string());
                if (!engine::Files::IsFile(path)) {
                    throw ContentError(name + ": the chapter's file is gone");
                }
                if (Dialogue::IsValidChapterId(id)) {
                    Dialogue::Parse(ReadOrThrow(path), name);
                    restored.value.push_back(id);
                }
            } else if (engine::Files::IsFile(path)) {
                const std::string id = TextChapterId(name);
                const std::string jsonName = ChapterFiles::FileName(id);
                const fs::path jsonPath = engine::Files::AssetPath(jsonName);
                std::optional<ChapterScript> previous;
                if (engine::Files::IsFile(jsonPath)) {
                    previous = ChapterScript::Parse(ReadOrThrow(jsonPath), jsonName);
                }
                const StringTable table = StringTable::Parse(
                    ReadOrThrow(engine::Files::AssetPath(StringsProject::FILE_NAME)),
                    StringsProject::FILE_NAME);
                const ChapterText::Result result = ChapterText::Compile(
                    ReadOrThrow(path), name, previous ? &*previous : nullptr, table);
                if (result.HasErrors()) {
                    std::size_t shown = 0;
                    for (const ChapterText::Issue& issue : result.issues) {
                        if (issue.error && shown++ < kIssuesShown)
                            problems.push_back(issue.Format());
                    }
                    continue;
                }
                std::string json = result.script.ToJson();
                Dialogue::Parse(json, jsonName);
                compiled.value.push_back({id, std::move(json)});
                // The texts go into the table in memory only; the files stay as they are.
                for (const StringTable::Entry& entry : result.strings) {
                    StringData data;
                    data.ID = entry.ID;
                    data.RU() = entry.RU;
                    data.EN() = entry.EN;
                    pendingStrings.value.push_back(std::move(data));
                }
            } else {
                // A chapter's text removed: its file plays again.
                restored.value.push_back(TextChapterId(name));
            }
        } catch (const ContentError& e) {
            problems.push_back(e.what());
        }
    }
    if (problems.empty()) {
        return true;
    }
    why.clear();
    for (const std::string& problem : problems) why += (why.empty() ? "" : "\n") + problem;
    pendingStrings.value.clear();
    return false;
}

void EditorReload::ShowError(const std::string& message) {
    error.value = message;
    engine::GameObject* panel = gameObject()->Find(PANEL);
    if (!panel) {
        return;
    }
    if (auto* text = panel->Find("Message") ? panel->Find("Message")->GetComponent<engine::Text>()
                                            : nullptr) {
        text->SetText(ErrorScene::ClipForScreen(message));
    }
    panel->SetActive(true);
}

void EditorReload::Reload() {
    error.value.clear();
    if (stringsChanged.value && GameApplication::Strings) {
        try {
            GameApplication::Strings->Strings =
                StringsProject::Parse(
                    ReadOrThrow(engine::Files::AssetPath(StringsProject::FILE_NAME)))
                    ->Strings;
        } catch (const ContentError& e) {
            ShowError(e.what());
            return;
        }
    }
    for (const std::string& id : restored.value) Dialogue::ClearEditedScript(id);
    for (Compiled& chapter : compiled.value)
        Dialogue::SetEditedScript(chapter.chapter, std::move(chapter.json));
    if (GameApplication::Strings) {
        for (StringData& data : pendingStrings.value)
            GameApplication::Strings->Strings[data.ID] = std::move(data);
    }
    pendingStrings.value.clear();
    // The progress as it stands now is what the reloaded chat resumes from. The reload is the
    // game's own resume (Quest::ResumeGame): records an edit no longer holds are dropped there,
    // by the same rules, and told in the same way, as when a player starts after an update.
    if (Quest* quest = GetComponent<Quest>()) {
        if (QuestSave* save = quest->GetGameSave()) {
            if (quest->GetMode() == Mode::Waiting && save->ActiveRecord)
                save->ActiveRecord->PassedTime = quest->GetTimePassed();
            save->Save();
        }
    }
    engine::Log::Info("Editor: the content changed; the chat reloads");
    engine::SceneManager::LoadScene(QuestScene::NAME);
}

}  // namespace game
