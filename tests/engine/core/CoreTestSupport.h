#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace coretest {

// Every engine test starts and ends with an empty world on a zeroed clock.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Runtime::ResetForTests(); }
    void TearDown() override { engine::Runtime::ResetForTests(); }
    static void Tick(double seconds = 0.016) { engine::Runtime::Instance().Tick(seconds); }
};

// Writes "<tag>.<hook>" for every lifecycle call into a shared journal; optional actions let a
// test act from inside a hook.
class Recorder : public engine::ComponentOf<Recorder> {
public:
    Recorder(std::string tagName, std::vector<std::string>* journal)
        : tag(std::move(tagName)), log(journal) {}

    std::string tag;
    std::vector<std::string>* log;
    bool recordFrames = true;  // Update/FixedUpdate/LateUpdate lines
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onUpdate;

protected:
    void Awake() override {
        Write("Awake");
        if (onAwake) {
            onAwake(*this);
        }
    }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void FixedUpdate() override {
        if (recordFrames) {
            Write("FixedUpdate");
        }
    }
    void Update() override {
        if (recordFrames) {
            Write("Update");
        }
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override {
        if (recordFrames) {
            Write("LateUpdate");
        }
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Write(paused ? "Pause" : "Resume"); }

private:
    void Write(const char* hook) { log->push_back(tag + "." + hook); }
};

}  // namespace coretest
