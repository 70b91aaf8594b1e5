// A world on the headless backend for tests: step frames at a fixed frame time, script input,
// read back log lines, events, sounds and haptics.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace testing_support {

struct TestWorld {
    platform::HeadlessBackend backend;
    platform::World world{backend};
    float dt = 1.0f / 60.0f;

    TestWorld() {
        world.log.echoToStderr = false;
        world.events.Capture(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // Steps until at least `seconds` of game time have passed.
    void StepSeconds(double seconds) {
        const double end = world.time.time + seconds - 1e-9;
        while (world.time.time < end) world.Step(dt);
    }
    // A tap (press and release) at a reference-space point, over two frames. As a player's, it
    // comes once the scene on screen takes taps: not while a load is pending or in the frame after one.
    void Tap(platform::Vector2 p) {
        for (int i = 0; i < 2 && world.pointerHeldBack(); ++i) Step();
        backend.Pointer(platform::PointerAction::Down, p);
        Step();
        backend.Pointer(platform::PointerAction::Up, p);
        Step();
    }
    // True when an object of that name is there and shown.
    bool Shown(const std::string& name) const {
        const platform::GameObject* go = world.FindObject(name);
        return go && go->activeInHierarchy();
    }
    // Taps the middle of the named interface object; fails the test when it is not on screen.
    void TapObject(const std::string& name) {
        platform::GameObject* go = world.FindObject(name);
        ASSERT_TRUE(go && go->activeInHierarchy()) << name << " is not on screen";
        Tap(go->GetComponent<platform::RectTransform>()->ScreenRect().center());
    }
    bool LogContains(const std::string& text) const { return world.log.Contains(text); }
    int CountEvents(const std::string& type) const {
        int n = 0;
        const std::string needle = "\"type\":\"" + type + "\"";
        for (auto& l : world.events.lines())
            if (l.find(needle) != std::string::npos) ++n;
        return n;
    }
};

}  // namespace testing_support
