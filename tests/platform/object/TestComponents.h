#pragma once
// Components that record their hooks, for the object-model tests.

#include <functional>
#include <string>
#include <vector>

#include "platform/object/RefCodec.h"
#include "platform/object/SceneObject.h"
#include "platform/world/Runtime.h"

namespace CoreTest {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public Platform::Component {
    PLATFORM_TYPE_NAME("Test.Recorder")
public:
    std::string label;
    int number = 0;
    Platform::Ref<Platform::SceneObject> target;
    Platform::Ref<Recorder> peer;
    std::vector<Platform::Ref<Platform::SceneObject>> targets;
    // Seen during the creation hook: whether the peer had already run its own.
    bool peerAwokeFirst = false;

    void Record(const std::string& hook) { Events().push_back(label + "." + hook); }

protected:
    void Awake() override {
        if (Recorder* p = peer.Get()) peerAwokeFirst = p->HasAwoken();
        Record("Awake");
    }
    void OnEnable() override { Record("OnEnable"); }
    void OnDisable() override { Record("OnDisable"); }
    void Start() override { Record("Start"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDestroy() override { Record("OnDestroy"); }
};

// Runs a chosen action from one of its hooks; its destroy hook is recorded as "Hooked.OnDestroy".
class Hooked : public Platform::Component {
    PLATFORM_TYPE_NAME("Test.Hooked")
public:
    std::function<void(Hooked&)> onAwake, onEnable, onDisable, onUpdate, onDestroy;

protected:
    void Awake() override {
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override {
        if (onDisable) onDisable(*this);
    }
    void Update() override {
        if (onUpdate) onUpdate(*this);
    }
    void OnDestroy() override {
        Events().push_back("Hooked.OnDestroy");
        if (onDestroy) onDestroy(*this);
    }
};

// Destroys its own object from inside its destroy hook.
class SelfDestroyer : public Platform::Component {
    PLATFORM_TYPE_NAME("Test.SelfDestroyer")
protected:
    void OnDestroy() override {
        Events().push_back("SelfDestroyer.OnDestroy");
        Platform::DestroyImmediate(&Object());
        Platform::Destroy(&Object());
    }
};

// From its creation hook: asks for a scene load and may keep its object across single loads.
class SceneRequester : public Platform::Component {
    PLATFORM_TYPE_NAME("Test.SceneRequester")
public:
    std::string scene;
    bool additive = true;
    bool keep = false;
    Platform::AsyncOperationPtr request;

protected:
    void Awake() override {
        Events().push_back("request " + scene);
        if (keep) Platform::DontDestroyOnLoad(&Object());
        if (!scene.empty())
            request = Platform::Runtime::Get().Scenes().LoadSceneAsync(
                scene, additive ? Platform::LoadSceneMode::Additive : Platform::LoadSceneMode::Single);
    }
};

// Labelled before it is added, so its creation hook records the label.
inline Recorder* AddRecorder(Platform::SceneObject* o, const std::string& label) {
    auto r = std::make_unique<Recorder>();
    r->label = label;
    return static_cast<Recorder*>(o->AddComponentInstance(std::move(r)));
}

inline void RegisterTestComponents() {
    using Platform::Field;
    Platform::RegisterType<Recorder>(Field("label", &Recorder::label), Field("number", &Recorder::number),
                                     Field("target", &Recorder::target), Field("peer", &Recorder::peer),
                                     Field("targets", &Recorder::targets));
    Platform::RegisterType<SelfDestroyer>();
    Platform::RegisterType<SceneRequester>(Field("scene", &SceneRequester::scene), Field("additive", &SceneRequester::additive),
                                           Field("keep", &SceneRequester::keep));
}

// Only the hook names that match a filter, to keep expectations short.
inline std::vector<std::string> EventsWithout(const std::string& hook) {
    std::vector<std::string> out;
    for (auto& e : Events())
        if (e.find("." + hook) == std::string::npos) out.push_back(e);
    return out;
}

} // namespace CoreTest
