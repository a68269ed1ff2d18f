#pragma once
// The tween kinds: alpha, colour, position, rotation, scale, width, height, between two
// transforms, and a custom tween whose steps go to a callback.

#include <functional>

#include <glm/glm.hpp>

#include "platform/object/RefCodec.h"
#include "platform/system/Color.h"
#include "platform/widgets/Tween.h"

namespace Platform {

// Alpha of the object's widget, else its panel, else its renderer's colour (board sprites).
class TweenAlpha : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenAlpha")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenAlpha::from), Field("to", &TweenAlpha::to)));
    }
    float from = 1.0f;
    float to = 1.0f;
    float Value() const;
    void SetValue(float alpha);
    static TweenAlpha* Begin(SceneObject* object, float duration, float alpha);

protected:
    void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

// Colour (with alpha) of the object's widget, else its renderer's colour (board sprites).
class TweenColor : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenColor")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenColor::from), Field("to", &TweenColor::to)));
    }
    Color from{};
    Color to{};
    Color Value() const;
    void SetValue(const Color& color);
    static TweenColor* Begin(SceneObject* object, float duration, const Color& color);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenPosition : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenPosition")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenPosition::from), Field("to", &TweenPosition::to), Field("worldSpace", &TweenPosition::worldSpace)));
    }
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    bool worldSpace = false;
    glm::vec3 Value() const;
    void SetValue(const glm::vec3& p);
    static TweenPosition* Begin(SceneObject* object, float duration, const glm::vec3& position, bool worldSpace = false);

protected:
    void OnUpdate(float f, bool) override { SetValue(from + (to - from) * f); }
};

// Local rotation between two sets of Euler angles (degrees), interpolated per angle.
class TweenRotation : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenRotation")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenRotation::from), Field("to", &TweenRotation::to)));
    }
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    glm::quat Value() const;
    void SetValue(const glm::quat& q);
    static TweenRotation* Begin(SceneObject* object, float duration, const glm::vec3& eulerDegrees);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenScale : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenScale")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenScale::from), Field("to", &TweenScale::to), Field("updateTable", &TweenScale::updateTable)));
    }
    glm::vec3 from{1.0f};
    glm::vec3 to{1.0f};
    bool updateTable = false; // re-lay out the table above after each step
    glm::vec3 Value() const;
    void SetValue(const glm::vec3& s);
    static TweenScale* Begin(SceneObject* object, float duration, const glm::vec3& scale);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenWidth : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenWidth")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenWidth::from), Field("to", &TweenWidth::to), Field("updateTable", &TweenWidth::updateTable)));
    }
    int from = 100;
    int to = 100;
    bool updateTable = false;
    int Value() const;
    void SetValue(int width);
    static TweenWidth* Begin(SceneObject* object, float duration, int width);

protected:
    void OnUpdate(float f, bool) override;
};

class TweenHeight : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenHeight")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenHeight::from), Field("to", &TweenHeight::to), Field("updateTable", &TweenHeight::updateTable)));
    }
    int from = 100;
    int to = 100;
    bool updateTable = false;
    int Value() const;
    void SetValue(int height);
    static TweenHeight* Begin(SceneObject* object, float duration, int height);

protected:
    void OnUpdate(float f, bool) override;
};

// World placement between two reference objects; without `from`, from where the object stood
// when the tween first stepped.
class TweenTransform : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenTransform")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenTransform::from), Field("to", &TweenTransform::to), Field("includeScale", &TweenTransform::includeScale)));
    }
    Ref<SceneObject> from;
    Ref<SceneObject> to;
    bool includeScale = false;
    static TweenTransform* Begin(SceneObject* object, float duration, SceneObject* from, SceneObject* to);

protected:
    void OnUpdate(float f, bool) override;

private:
    bool _hasStart = false;
    glm::vec3 _startPosition{0.0f};
    glm::quat _startRotation{1, 0, 0, 0};
    glm::vec3 _startScale{1.0f};
};

// A number from `from` to `to`; each step hands the shaped factor to OnStep (subclasses override
// it; the default calls the `onStep` callback).
class TweenCustom : public Tween {
    PLATFORM_TYPE_NAME("Platform.Widgets.TweenCustom")
public:
    static auto Fields() {
        return std::tuple_cat(Tween::Fields(), std::make_tuple(Field("from", &TweenCustom::from), Field("to", &TweenCustom::to)));
    }
    float from = 0.0f;
    float to = 1.0f;
    std::function<void(float factor)> onStep;
    float Value() const { return _value; }

protected:
    virtual void OnStep(float factor) {
        if (onStep) onStep(factor);
    }
    void OnUpdate(float f, bool) override {
        _value = from + (to - from) * f;
        OnStep(f);
    }

private:
    float _value = 0.0f;
};

} // namespace Platform
