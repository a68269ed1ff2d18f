/*
 * Turns a key into text, fills its placeholders and writes the result to a label or, failing that,
 * a sprite. SetKey, SetTokens, Start and LocalizeAllLabels all end in OnLocalize, which reads the
 * stored key and tokens afresh, so they can be set in either order.
 */
#include "ui/UILocalize.h"

#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/InterfaceRoot.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Localization.h"
#include "platform/widgets/SpriteWidget.h"

namespace QRN::Common {

void UILocalize::SetValue(const std::string& value) {
    if (value.empty()) return;
    if (auto* label = GetComponent<Platform::Label>()) {
        auto* input = label->GetComponentInParent<Platform::TextInput>();
        // An input field's own label receives the text as the field's default text instead of
        // directly.
        if (input && input->GetLabel() == label)
            input->SetDefaultText(value);
        else
            label->SetText(value);
        return;
    }
    if (auto* sprite = GetComponent<Platform::SpriteWidget>()) {
        auto* button = sprite->GetComponentInParent<Platform::Button>();
        if (button && button->TweenTarget() == sprite->ObjectPtr()) button->SetNormalSprite(value);
        sprite->SetSpriteName(value);
        sprite->MakePixelPerfect();
    }
}

void UILocalize::SetKey(std::string newKey) {
    key = std::move(newKey);
    OnLocalize();
}

void UILocalize::SetTokens(std::vector<Token> tokens) {
    mTokens = std::move(tokens);
    OnLocalize();
}

namespace {
std::string Filled(std::string text, const std::vector<UILocalize::Token>& tokens) {
    for (const auto& [token, tokenKey] : tokens) {
        // An empty token is found at every position, so the loop below would not end.
        if (token.empty()) continue;
        const std::string with = tokenKey.empty() ? std::string() : Platform::Localization::Get(tokenKey);
        // Searching resumes after the inserted text, so a replacement that contains its own token
        // is not expanded again: token X with text XX turns aXb into aXXb and stops. A later token
        // does see text put in by an earlier one.
        for (size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + with.size())) text.replace(at, token.size(), with);
    }
    return text;
}
} // namespace

void UILocalize::OnLocalize() {
    // The text is stored as the key before it is overwritten, so a later language change still has
    // a key to look up.
    if (key.empty())
        if (auto* label = GetComponent<Platform::Label>()) key = label->Text();
    if (key.empty()) return;
    SetValue(Filled(Platform::Localization::Get(key), mTokens));
}

void UILocalize::Start() {
    if (mStarted) return;
    mStarted = true;
    if (localizeOnStart) OnLocalize();
}

void UILocalize::LocalizeAllLabels() {
    for (Platform::InterfaceRoot* root : Platform::InterfaceRoot::List()) {
        if (!root || !root->ObjectPtr()) continue;
        for (UILocalize* label : root->ObjectPtr()->GetComponentsInChildren<UILocalize>(true)) label->OnLocalize();
    }
}

} // namespace QRN::Common
