#pragma once
// A figure of an enemy group on the board: it wears the circle marker in its group's colour, and
// its token shows that colour with the colour's letter.

#include "content/ContentCodecs.h"
#include "content/KX_EnemyGroupModel.h"
#include "engine/KX_NodeBase.h"

namespace QRN::KX {

class KX_NodeEnemy : public KX_NodeBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NodeEnemy")
public:
    KX_EnemyGroupModel* Model = nullptr;

    // The model's default colour; white without a model.
    Platform::Color GetHighlightColor() override;
    void InitializeHighlight() override;
    // The token of the group's colour ("EnemyGroup_<colour>" of the board's atlas); a colour
    // without a token of its own tints the plain mark.
    void ShowGroupColor(const Platform::Color& color);

    static constexpr const char* kTokenAtlas = "Textures/Board/Tokens";
    static constexpr const char* kPlainMark = "Enemy";
    static constexpr const char* kColorMarkPrefix = "EnemyGroup_";

    static auto Fields() { return std::make_tuple(Platform::Field("Model", &KX_NodeEnemy::Model)); }
};

// A plain token, door, crate or terminal.
class KX_NodeToken : public KX_NodeBase {
    PLATFORM_TYPE_NAME("QRN.KX.KX_NodeToken")
};

// Marks the start area of a demonstration board; it does nothing.
class DemoStartGrid : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.KX.DemoStartGrid")
};

} // namespace QRN::KX
