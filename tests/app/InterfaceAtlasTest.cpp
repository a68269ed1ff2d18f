// The interface atlas as the app loads it: every sprite name the code gives a sprite without an
// atlas is cut from its picture, inside the picture, and each enemy group colour has a mark of
// its own.

#include <gtest/gtest.h>

#include <set>

#include "content/KX_CampaignTaskModel.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_MissionModel.h"
#include "frontend/MissionSelector.h"
#include "platform/render/Texture.h"
#include "platform/widgets/SpriteWidget.h"
#include "support/TestRuntime.h"
#include "ui/InfiniteListPopulator.h"
#include "ui/MessageButtonController.h"

namespace {

using namespace QRN;

class InterfaceAtlasTest : public TestSupport::RuntimeTest {};

TEST_F(InterfaceAtlasTest, TheSpritesTheCodeNamesAreCutFromThePicture) {
    auto atlas = Platform::Atlas::Load("Textures/UI/Interface");
    ASSERT_NE(atlas, nullptr);
    Platform::RegisterTextureLoaders(Rt().GetResources());
    auto picture = Rt().GetResources().TryLoad<Platform::Texture>(atlas->texture);
    ASSERT_NE(picture, nullptr) << atlas->texture;
    // What a sprite falls back to, and the names the code sets on sprites.
    const std::string named[] = {"Frame", "Button", "Cell", Common::InfiniteItemBehavior::kHeaderSprite, Common::InfiniteItemBehavior::kRowSprite,
                                 KX::KX_MissionModel::ICON_NAME_MISSION, KX::KX_MissionModel::ICON_NAME_SIDE_MISSION,
                                 KX::KX_CampaignTaskModel::ICON_NAME_TASK, KX::KX_CampaignTaskModel::ICON_NAME_ALLY_TASK,
                                 KX::LocationActivity::_symbol_Mission, KX::LocationActivity::_symbol_Tasks, KX::LocationActivity::_symbol_Tasks_Ally};
    for (const std::string& name : named) {
        const Platform::AtlasSprite* s = atlas->Find(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_GT(s->width, 0) << name;
        EXPECT_LE(s->x + s->width, picture->width) << name;
        EXPECT_LE(s->y + s->height, picture->height) << name;
        EXPECT_LE(s->border.x + s->border.z, static_cast<float>(s->width)) << name;
        EXPECT_LE(s->border.y + s->border.w, static_cast<float>(s->height)) << name;
        // Something is drawn there: a sprite is not a transparent hole.
        bool opaque = false;
        for (int y = s->y; y < s->y + s->height && !opaque; ++y)
            for (int x = s->x; x < s->x + s->width && !opaque; ++x) opaque = (picture->PixelAt(x, y) & 0xFF) > 0;
        EXPECT_TRUE(opaque) << name;
    }
    // Every group colour has its own mark (its letter is on it), never a shared one.
    using Model = KX::KX_EnemyGroupModel;
    std::set<std::string> marks;
    for (const Platform::Color& c : {Model::ColorGray, Model::ColorBlack, Model::ColorPurple, Model::ColorBlue, Model::ColorRed}) {
        const std::string mark = Common::MessageButtonController::ColorSpriteName(c);
        ASSERT_FALSE(mark.empty());
        EXPECT_NE(atlas->Find(mark), nullptr) << mark;
        marks.insert(mark);
    }
    EXPECT_EQ(marks.size(), 5u);
}

} // namespace
