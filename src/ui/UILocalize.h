#pragma once
// Puts the text of a localization key on the label of its object (or a localized picture name on
// its sprite): once on its first frame, again when re-keyed, and on every label of every interface
// root after a language change.

#include <string>
#include <utility>
#include <vector>

#include "platform/object/Component.h"
#include "platform/object/RefCodec.h"

namespace QRN::Common {

class UILocalize : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Common.UILocalize")
public:
    bool localizeOnStart = true;
    // When empty, the label's current text serves as the key.
    std::string key;

    // Shows a text; empty is ignored.
    void SetValue(const std::string& value);
    void SetKey(std::string newKey);
    // Placeholders of the key's text (such as a product's name) filled, at this and every later
    // localization, with the localized text of their own keys; an empty key fills in nothing.
    using Token = std::pair<std::string, std::string>;
    void SetTokens(std::vector<Token> tokens);
    void OnLocalize();
    bool Started() const { return mStarted; }

    // Every UILocalize under every interface root, inactive ones included, localizes again.
    static void LocalizeAllLabels();

    static auto Fields() {
        return std::make_tuple(Platform::Field("localizeOnStart", &UILocalize::localizeOnStart),
                               Platform::Field("key", &UILocalize::key));
    }

protected:
    void Start() override;

    bool mStarted = false;
    std::vector<Token> mTokens;
};

} // namespace QRN::Common
