// The interface atlas as the app loads it: every sprite name the code or the interface's scenes
// give a sprite without an atlas is cut from its picture, inside the picture, and each enemy group
// colour has a mark of its own on the interface and on the board. The atlases and the pictures
// whose captions come from the text tables are the ones the art script makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "content/KX_CampaignTaskModel.h"
#include "content/KX_EnemyGroupModel.h"
#include "content/KX_MissionModel.h"
#include "engine/KX_NodeEnemy.h"
#include "frontend/MissionSelector.h"
#include "platform/render/Texture.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Json.h"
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
    std::vector<std::string> names(std::begin(named), std::end(named));
    // And every name the interface's scenes give a sprite that names no atlas.
    auto text = [](const Platform::Json& j, const char* key) {
        return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
    };
    std::function<void(const Platform::Json&)> walk = [&names, &walk, &text](const Platform::Json& j) {
        if (j.is_object()) {
            if (text(j, "type") == "Platform.Widgets.Sprite" && j.contains("fields")) {
                const Platform::Json& f = j["fields"];
                if (text(f, "atlas").empty() && !text(f, "spriteName").empty()) names.push_back(text(f, "spriteName"));
            }
            for (const auto& [key, value] : j.items()) walk(value);
        } else if (j.is_array()) {
            for (const auto& value : j) walk(value);
        }
    };
    size_t scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TestSupport::SourceDir() / "assets" / "Resources" / "Scenes")) {
        if (entry.path().extension() != ".json") continue;
        auto text = Platform::FileSystem::ReadText(entry.path());
        ASSERT_TRUE(text) << entry.path();
        walk(Platform::Json::parse(*text));
        ++scenes;
    }
    EXPECT_GT(scenes, 10u);
    for (const char* sceneNamed : {"tutorial_arrow", "Roulette_frame", "Roulette_name"})
        EXPECT_NE(std::find(names.begin(), names.end(), sceneNamed), names.end()) << sceneNamed << " is not found in the scenes";
    for (const std::string& name : names) {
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
    // Every group colour has its own mark (its letter is on it), never a shared one: on the
    // interface and as a figure's token on the board.
    using Model = KX::KX_EnemyGroupModel;
    auto board = Rt().GetResources().TryLoad<Platform::SpriteAtlas>(KX::KX_NodeEnemy::kTokenAtlas);
    ASSERT_NE(board, nullptr);
    std::set<std::string> marks, tokens;
    for (const Platform::Color& c : {Model::ColorGray, Model::ColorBlack, Model::ColorPurple, Model::ColorBlue, Model::ColorRed}) {
        const std::string mark = Common::MessageButtonController::ColorSpriteName(c);
        ASSERT_FALSE(mark.empty());
        EXPECT_NE(atlas->Find(mark), nullptr) << mark;
        marks.insert(mark);
        ASSERT_NE(Model::ColorName(c), nullptr);
        const std::string token = std::string(KX::KX_NodeEnemy::kColorMarkPrefix) + Model::ColorName(c);
        EXPECT_NE(board->Find(token), nullptr) << token;
        tokens.insert(token);
    }
    EXPECT_EQ(marks.size(), 5u);
    EXPECT_EQ(tokens.size(), 5u);
    EXPECT_EQ(Model::ColorName(Model::ColorMagenta), nullptr);
}

// The committed atlases and the pictures captioned from the text tables (the campaign's name) are
// what the art script makes of the current script and tables.
TEST(ArtScriptTest, TheAtlasesAndCaptionedPicturesAreTheScriptsOwn) {
    const std::filesystem::path root = TestSupport::SourceDir();
    if (std::system("python3 -c pass >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 to run art/make_assets.py";
    const std::string command = "python3 '" + (root / "art" / "make_assets.py").string() +
                                "' --check --only Textures/UI/ --only Textures/Board/ --only Textures/Campaigns/CAM_1/Title 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    EXPECT_EQ(status, 0) << "run python3 art/make_assets.py; it differs:\n" << output;
}

} // namespace
