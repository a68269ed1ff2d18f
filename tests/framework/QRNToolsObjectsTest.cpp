/*
 * Exercises a set of static helpers on the test runtime: object paths and names, parenting and
 * copying, component look-ups, coroutine movement, parsing, delays, directory copies and
 * screenshots. Small component types declared here serve as things to find, as hosts for
 * coroutines and as witnesses of the order in which a copy is built. Where a logged error is
 * expected, the captured log is cleared first and counted afterwards, so a helper that reports
 * twice or not at all fails.
 */
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "framework/EnumExtension.h"
#include "framework/QRNTools.h"
#include "platform/assets/resources/Resources.h"
#include "platform/object/Reflection.h"
#include "platform/object/SceneObject.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/time/Time.h"

using QRN::Common::QRNTools;
using Platform::SceneObject;

namespace {

// Red comes first and so has the value 0, which is also what the enum parser falls back on. It
// alone has a description that differs from its name.
enum class Hue { Red, Green, Blue };
PLATFORM_ENUM_NAMES(Hue, {Hue::Red, "Red", "Bright red"}, {Hue::Green, "Green"}, {Hue::Blue, "Blue"})

class Marker : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.Marker")
public:
    // Gives the filtered look-up something to tell markers apart by.
    int value = 0;
};

// Adds nothing of its own; it shows that a look-up for the base type, or for the base type's name,
// also finds a derived component.
class SpecialMarker : public Marker {
    PLATFORM_TYPE_NAME("QRN.Tests.SpecialMarker")
};

// A plain component to start coroutines on, and a second type that a search for markers must pass
// over.
class Host : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.Host")
};

class QRNToolsObjectsTest : public FrameworkTests::FixtureRuntimeTest {};

} // namespace


TEST_F(QRNToolsObjectsTest, FullNameIsTheHierarchyPathWithoutTheScene) {
    auto* map = SceneObject::Create("Map");
    auto* board = SceneObject::Create("Board", map);
    auto* tile = SceneObject::Create("Tile3", board);
    EXPECT_EQ(QRNTools::GetFullName(tile), "Map/Board/Tile3");
    EXPECT_EQ(QRNTools::GetFullName(map), "Map");
}

TEST_F(QRNToolsObjectsTest, UniqueNameSkipsTakenNamesIgnoringCase) {
    auto* a = SceneObject::Create("enemy");
    auto* b = SceneObject::Create("Enemy (1)");
    std::vector<SceneObject*> siblings{a, nullptr, b};
    // The name itself is taken by enemy, since case is ignored, and (1) is taken as well, so the
    // result is (2). The null entry in the list is skipped.
    EXPECT_EQ(QRNTools::GetUniqueName("Enemy", &siblings, 0), "Enemy (2)");
    EXPECT_EQ(QRNTools::GetUniqueName("Crate", &siblings, 0), "Crate");
    // A start number other than 0 is always appended: Crate is free here and still becomes Crate
    // (3).
    EXPECT_EQ(QRNTools::GetUniqueName("Crate", &siblings, 3), "Crate (3)");
    // With no list to compare against, the name comes back as given and the 5 plays no part.
    EXPECT_EQ(QRNTools::GetUniqueName("Enemy", nullptr, 5), "Enemy");
}

TEST_F(QRNToolsObjectsTest, ParentObjectGivesLayerAndPlacement) {
    auto* parent = SceneObject::Create("Parent");
    parent->SetLayer(8);
    parent->GetTransform().SetLocalPosition({5, 0, 0});
    auto* child = SceneObject::Create("Child");
    child->SetLayer(2);
    auto* grandchild = SceneObject::Create("Grandchild", child);
    // The layer goes to the child alone, whose own child stays on 0. The position is local: the
    // parent sits at x 5, yet the child's local position is exactly 1, 2, 3.
    QRNTools::ParentObject(parent, child, {1, 2, 3}, glm::quat(1, 0, 0, 0), {2, 2, 2});
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->Layer(), 8);
    EXPECT_EQ(grandchild->Layer(), 0);
    EXPECT_EQ(child->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(2, 2, 2));

    // Without a parent only the local placement changes.
    auto* loose = SceneObject::Create("Loose");
    loose->SetLayer(4);
    loose->GetTransform().SetLocalPosition({9, 9, 9});
    loose->GetTransform().SetLocalScale({3, 3, 3});
    // The placement arguments left out stand for position 0 and scale 1, so the 9s and 3s set
    // above are overwritten while layer 4 stays.
    QRNTools::ParentObject(nullptr, loose);
    EXPECT_EQ(loose->Parent(), nullptr);
    EXPECT_EQ(loose->Layer(), 4);
    EXPECT_EQ(loose->GetTransform().LocalPosition(), glm::vec3(0));
    EXPECT_EQ(loose->GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(QRNToolsObjectsTest, SetParentWithoutScaleKeepsTheWorldScale) {
    auto* parent = SceneObject::Create("Parent");
    parent->GetTransform().SetLocalScale({2, 2, 2});
    auto* child = SceneObject::Create("Child");
    // No scale is passed, so the child keeps its world scale of 1; under a parent of scale 2 that
    // means a local scale of 0.5.
    QRNTools::SetParent(&child->GetTransform(), &parent->GetTransform(), {1, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_NEAR(child->GetTransform().LossyScale().x, 1.0f, 1e-5f);
    // A null parent detaches the child, and its local scale is put back to 1.
    QRNTools::SetParentDefault(&child->GetTransform(), nullptr);
    EXPECT_EQ(child->Parent(), nullptr);
    EXPECT_EQ(child->GetTransform().LocalScale(), glm::vec3(1));
}

TEST_F(QRNToolsObjectsTest, InstantiateTrimsTheCloneSuffix) {
    auto templ = Rt().GetResources().Load<Platform::TemplateAsset>("Templates/Crate");
    ASSERT_TRUE(templ);
    SceneObject* trimmed = QRNTools::Instantiate(templ.get(), {0, 0, 0}, glm::quat(1, 0, 0, 0), true);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(trimmed->Name(), "Crate");
    // Objects below the copy keep their names, so trimming the root is enough to give a clean
    // path.
    EXPECT_EQ(QRNTools::GetFullName(trimmed->FindChild("Lid")), "Crate/Lid");
    // The source may also be a live object instead of a template asset. With trimming off, the
    // copy keeps its (Clone) suffix.
    SceneObject* kept = QRNTools::Instantiate(trimmed, {1, 0, 0}, glm::quat(1, 0, 0, 0), false);
    EXPECT_EQ(kept->Name(), "Crate(Clone)");
    EXPECT_EQ(kept->GetTransform().Position(), glm::vec3(1, 0, 0));
}

// Remembers its object's path as its creation hook saw it.
class PathAtAwake : public Platform::Component {
    PLATFORM_TYPE_NAME("QRN.Tests.PathAtAwake")
public:
    std::string seen;

protected:
    // The path is stored here because a later look at the object could not tell whether its name
    // and parent were set before or after this hook ran.
    void Awake() override { seen = QRNTools::GetFullName(&Object()); }
};

TEST_F(QRNToolsObjectsTest, ATrimmedCopyHasItsNameWhenItsCreationHooksRun) {
    Platform::RegisterType<PathAtAwake>();
    SceneObject* source = SceneObject::Create("Token");
    // The witness sits on a child, so the path it records contains the root's name as it was at
    // that moment.
    SceneObject::Create("Base", source)->AddComponent<PathAtAwake>();
    SceneObject* trimmed = QRNTools::Instantiate(source, {0, 0, 0}, glm::quat(1, 0, 0, 0), true);
    ASSERT_TRUE(trimmed);
    // Trimming the name after the copy had woken would leave Token(Clone)/Base here.
    EXPECT_EQ(trimmed->FindChild("Base")->GetComponent<PathAtAwake>()->seen, "Token/Base");
    SceneObject* kept = QRNTools::Instantiate(source, {0, 0, 0}, glm::quat(1, 0, 0, 0), false);
    EXPECT_EQ(kept->FindChild("Base")->GetComponent<PathAtAwake>()->seen, "Token(Clone)/Base");
}

TEST_F(QRNToolsObjectsTest, InstantiateAtWorldPlacesUnderTheParent) {
    auto templ = Rt().GetResources().Load<Platform::TemplateAsset>("Templates/Crate");
    auto* parent = SceneObject::Create("Parent");
    parent->SetLayer(6);
    parent->GetTransform().SetLocalScale({4, 4, 4});
    // The position is given in world space, while the scale is set locally: the copy lands at x 2
    // with a local scale of 1, under a parent scaled by 4.
    SceneObject* clone = QRNTools::InstantiateAtWorld(parent, templ.get(), {2, 3, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->Parent(), parent);
    EXPECT_EQ(clone->Layer(), 6);
    EXPECT_EQ(clone->GetTransform().LocalScale(), glm::vec3(1));
    EXPECT_NEAR(clone->GetTransform().Position().x, 2.0f, 1e-5f);
}

TEST_F(QRNToolsObjectsTest, ACopyPlacedAtWorldIsUnderItsParentWhenItsCreationHooksRun) {
    Platform::RegisterType<PathAtAwake>();
    auto* parent = SceneObject::Create("Board");
    parent->SetLayer(5);
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    // With the parent moved, turned and scaled, local and world placement differ clearly. World
    // (2, 3, 0) less the parent's x of 10 is (-8, 3), turned back by 90 degrees it is (3, 8), and
    // halved it gives the local position (1.5, 4).
    parent->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    SceneObject* source = SceneObject::Create("Token");
    source->AddComponent<PathAtAwake>();
    // The source's own scale must not carry over: the copy is expected to have a local scale of 1.
    source->GetTransform().SetLocalScale({3, 3, 3});
    auto templ = Rt().GetResources().Load<Platform::TemplateAsset>("Templates/Crate");
    ASSERT_TRUE(templ);
    // Templates and live objects go through different overloads, and both have to give the same
    // parent, layer and placement.
    for (bool fromTemplate : {false, true}) {
        SCOPED_TRACE(fromTemplate ? "template" : "live object");
        const glm::quat rot = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
        SceneObject* copy = fromTemplate ? QRNTools::InstantiateAtWorld(parent, templ.get(), {2, 3, 0}, rot)
                                         : QRNTools::InstantiateAtWorld(parent, source, {2, 3, 0}, rot);
        ASSERT_TRUE(copy);
        // Only the live source carries the witness. Its path already starts with Board, so the
        // parent was set before the hook ran; the suffix stays, as nothing asked for it to be
        // trimmed.
        if (!fromTemplate) EXPECT_EQ(copy->GetComponent<PathAtAwake>()->seen, "Board/Token(Clone)");
        EXPECT_EQ(copy->Parent(), parent);
        EXPECT_EQ(copy->Layer(), 5);
        EXPECT_EQ(copy->GetTransform().LocalScale(), glm::vec3(1));
        const glm::vec3 p = copy->GetTransform().Position();
        EXPECT_NEAR(p.x, 2.0f, 1e-4f);
        EXPECT_NEAR(p.y, 3.0f, 1e-4f);
        const glm::quat r = copy->GetTransform().Rotation();
        // A quaternion and its negative describe the same rotation, so the dot product may come
        // out as 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(r, rot)), 1.0f, 1e-4f);
    }
}

TEST_F(QRNToolsObjectsTest, ComponentLookUps) {
    auto* root = SceneObject::Create("Root");
    auto* child = SceneObject::Create("Child", root);
    auto* hidden = SceneObject::Create("Hidden", root);
    Host* host = root->AddComponent<Host>();
    Marker* visible = child->AddComponent<Marker>();
    hidden->AddComponent<Marker>();
    // Switched off, so that the look-ups below meet an inactive marker as well as active ones.
    hidden->SetActive(false);

    _log.Clear();
    // A missing component gives null and exactly one error, which names both the type and the
    // object.
    EXPECT_EQ(QRNTools::GetSafeComponent<Marker>(root), nullptr);
    ASSERT_EQ(_log.Errors().size(), 1u);
    EXPECT_NE(_log.Errors()[0].find("Could not find component of type QRN.Tests.Marker on object Root"), std::string::npos);
    // The helper takes a component as well as an object, and then searches the object that
    // component is on.
    EXPECT_EQ(QRNTools::GetSafeComponent<Host>(host), host);

    EXPECT_TRUE(QRNTools::HasComponent<Marker>(child));
    // The cast picks the overload for objects, since a bare nullptr names no type. A null object
    // simply has no component, and nothing is thrown.
    EXPECT_FALSE(QRNTools::HasComponent<Marker>(static_cast<SceneObject*>(nullptr)));
    EXPECT_TRUE(QRNTools::HasComponent(child, "QRN.Tests.Marker"));
    EXPECT_FALSE(QRNTools::HasComponent(root, "QRN.Tests.Marker"));
    // By name as by type: a derived component counts.
    Platform::RegisterType<Marker>();
    auto* special = SceneObject::Create("Special", root);
    special->AddComponent<SpecialMarker>();
    EXPECT_TRUE(QRNTools::HasComponent<Marker>(special));
    EXPECT_TRUE(QRNTools::HasComponent(special, "QRN.Tests.Marker"));
    EXPECT_TRUE(QRNTools::HasComponent(special, "QRN.Tests.SpecialMarker"));
    EXPECT_FALSE(QRNTools::HasComponent(child, "QRN.Tests.SpecialMarker"));

    _log.Clear();
    // Three markers now sit below the root: on Child, on the inactive Hidden and on Special. With
    // false the first one comes back in silence; with true the same one comes back, and the
    // surplus is logged as well.
    EXPECT_EQ(QRNTools::GetComponentInChildren<Marker>(root, false), visible);
    EXPECT_TRUE(_log.Lines().empty());
    EXPECT_EQ(QRNTools::GetComponentInChildren<Marker>(root, true), visible);
    EXPECT_TRUE(_log.Contains("Root: Node has more than 1 QRN.Tests.Marker components"));
    EXPECT_EQ(QRNTools::GetComponentInChildren<Marker>(static_cast<SceneObject*>(nullptr), true), nullptr);

    // Held through its base type on purpose, so that the helper has to get from there back to
    // Host.
    Platform::Component* asInterface = host;
    EXPECT_EQ(QRNTools::GetComponentFromInterface<Host>(asInterface), host);
}

TEST_F(QRNToolsObjectsTest, FilteredComponentTest) {
    auto* obj = SceneObject::Create("Obj");
    Host* host = obj->AddComponent<Host>();
    obj->AddComponent<Marker>()->value = 3;
    std::function<bool(Marker*)> isThree = [](Marker* m) { return m->value == 3; };
    std::function<bool(Marker*)> isFour = [](Marker* m) { return m->value == 4; };
    EXPECT_TRUE(QRNTools::HasComponent<Marker>(host, isThree));
    EXPECT_FALSE(QRNTools::HasComponent<Marker>(host, isFour));
    // A null component and an empty filter count as errors of the caller and throw, unlike the
    // unfiltered look-up, which answers false for a null object.
    EXPECT_THROW(QRNTools::HasComponent<Marker>(nullptr, isThree), std::invalid_argument);
    EXPECT_THROW(QRNTools::HasComponent<Marker>(host, std::function<bool(Marker*)>{}), std::invalid_argument);
}

TEST_F(QRNToolsObjectsTest, AnimateLocalPositionWithZeroDurationEndsOnItsSecondStep) {
    auto* mover = SceneObject::Create("Mover");
    Host* host = mover->AddComponent<Host>();
    mover->GetTransform().SetLocalPosition({1, 1, 0});
    // Even with a duration of 0 the coroutine pauses once before it moves anything, so the start
    // position holds until the next frame. That frame sets the target and ends it.
    auto handle = host->StartCoroutine(QRNTools::CoroutineAnimateLocalPosition(&mover->GetTransform(), {5, 1, 0}, 0.0f));
    EXPECT_EQ(mover->GetTransform().LocalPosition(), glm::vec3(1, 1, 0));
    EXPECT_TRUE(handle.IsRunning());
    Step();
    EXPECT_EQ(mover->GetTransform().LocalPosition(), glm::vec3(5, 1, 0));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(QRNToolsObjectsTest, AnimateLocalPositionMovesInAStraightLineAndLandsExactly) {
    auto* mover = SceneObject::Create("Mover");
    Host* host = mover->AddComponent<Host>();
    auto handle = host->StartCoroutine(QRNTools::CoroutineAnimateLocalPosition(&mover->GetTransform(), {0, 0, 10}, 1.0f));
    // Half of the one-second move puts z near 5. The band from 3 to 7 leaves room for a frame more
    // or less, and x must not drift at all.
    Rt().StepSeconds(0.5, 0.05f);
    float z = mover->GetTransform().LocalPosition().z;
    EXPECT_GT(z, 3.0f);
    EXPECT_LT(z, 7.0f);
    EXPECT_EQ(mover->GetTransform().LocalPosition().x, 0.0f);
    // 1.2 s in all is past the end. The target is compared exactly, so the last step has to set it
    // and not stop just short of it.
    Rt().StepSeconds(0.7, 0.05f);
    EXPECT_EQ(mover->GetTransform().LocalPosition(), glm::vec3(0, 0, 10));
    EXPECT_FALSE(handle.IsRunning());
}

TEST_F(QRNToolsObjectsTest, TextConversions) {
    // Words of the five interface languages; only the first letter changes.
    const std::pair<const char*, const char*> capitals[] = {
        {"red", "Red"},
        {"", ""},
        {"Red team", "Red team"},
        {"\xC3\xA9lite", "\xC3\x89lite"},                      // élite
        {"\xC3\xA0 gauche", "\xC3\x80 gauche"},                // à gauche
        {"\xC3\xBC" "berf\xC3\xA4llig", "\xC3\x9C" "berf\xC3\xA4llig"}, // überfällig: ä stays
        {"\xC3\xB1u", "\xC3\x91u"},                            // ñu
        {"\xC5\x93uvre", "\xC5\x92uvre"},                      // œuvre
        {"\xC3\xBF", "\xC5\xB8"},                              // ÿ grows a byte
        {"\xC3\x9F" "e", "\xC3\x9F" "e"},                      // ß has no single capital
        {"1st", "1st"},
        {"\xC3", "\xC3"},                                        // a cut-off character is left alone
    };
    for (auto [text, expected] : capitals) EXPECT_EQ(QRNTools::ToCapital(text), expected) << text;
    Platform::Color c = QRNTools::HexToColor("FF8000");
    // 80 in hex is 128, which gives 128 / 255 for green; six digits mean full alpha.
    EXPECT_EQ(c, Platform::Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    // Lower-case digits work too. The last pair of eight is accepted but not used: 80 would be
    // about half, yet the alpha is 1.
    EXPECT_EQ(QRNTools::HexToColor("00ff0080"), Platform::Color(0, 1, 0, 1));
    _log.Clear();
    // A leading sign and only four digits do not make a colour, and this is reported with a single
    // error.
    QRNTools::HexToColor("#FF80");
    EXPECT_EQ(_log.Errors().size(), 1u);
}

TEST_F(QRNToolsObjectsTest, EnumParseAcceptsExactNamesOnly) {
    EXPECT_EQ(QRNTools::ParseEnumFromString<Hue>("Blue"), Hue::Blue);
    // Wrong case, the number that stands for Blue, a leading blank and an empty text are all
    // turned down. Each gives Red, the zero value, so a caller cannot tell a failed parse from a
    // real Red by the result alone.
    for (const char* bad : {"blue", "2", " Blue", ""}) {
        _log.Clear();
        EXPECT_EQ(QRNTools::ParseEnumFromString<Hue>(bad), Hue::Red) << bad;
        ASSERT_EQ(_log.Lines().size(), 1u) << bad;
        // A failed parse is logged as information, not as an error, and the message repeats the
        // text that was refused.
        EXPECT_EQ(_log.Lines()[0].level, Platform::LogLevel::Info);
        EXPECT_NE(_log.Lines()[0].message.find(std::string("Unable to parse enum from string Val: ") + bad + " Reason: "),
                  std::string::npos);
    }
    EXPECT_EQ(QRN::Common::EnumExtension::GetDescription(Hue::Red), "Bright red");
    // Green was declared without a description, so its name is used instead.
    EXPECT_EQ(QRN::Common::EnumExtension::GetDescription(Hue::Green), "Green");
}

TEST_F(QRNToolsObjectsTest, DelayElapsesStrictlyAfterTheRequiredTime) {
    double t = Platform::Time::RealtimeSinceStartup();
    // 0.25 and 0.5 have exact binary values, so the two frames add up without rounding and the
    // comparison is made at the limit itself.
    Rt().StepFrames(2, 0.25f); // exactly 0.5 s of real time with the manual clock
    EXPECT_DOUBLE_EQ(Platform::Time::RealtimeSinceStartup() - t, 0.5);
    // At exactly 0.5 s the delay does not count as elapsed; it takes one more frame of 0.01 s.
    EXPECT_FALSE(QRNTools::HasDelayElapsed(t, 0.5));
    Step(1, 0.01f);
    EXPECT_TRUE(QRNTools::HasDelayElapsed(t, 0.5));
}

TEST_F(QRNToolsObjectsTest, CopyDirectoryStaysInsideTheDataFolder) {
    const auto root = Platform::Paths::PersistentDataPath();
    ASSERT_TRUE(Platform::FileSystem::CreateDirectory(root / "src" / "sub"));
    ASSERT_TRUE(Platform::FileSystem::WriteText(root / "src" / "a.txt", "A"));
    ASSERT_TRUE(Platform::FileSystem::WriteText(root / "src" / "sub" / "b.txt", "B"));
    ASSERT_TRUE(Platform::FileSystem::CreateDirectory(root / "dst"));
    // This older copy shows whether a file that already exists gets replaced.
    ASSERT_TRUE(Platform::FileSystem::WriteText(root / "dst" / "a.txt", "old"));

    // The third argument asks for subfolders and the fourth for overwriting. A file left alone
    // because it already exists does not make the copy fail: the answer is still true and
    // sub/b.txt arrives.
    EXPECT_TRUE(QRNTools::CopyDirectory("src", "dst", true, false));
    EXPECT_EQ(Platform::FileSystem::ReadText(root / "dst" / "a.txt").value_or(""), "old");
    EXPECT_EQ(Platform::FileSystem::ReadText(root / "dst" / "sub" / "b.txt").value_or(""), "B");
    // An absolute path is accepted as long as it lies within the data folder; relative ones are
    // taken from that folder.
    EXPECT_TRUE(QRNTools::CopyDirectory((root / "src").string(), "dst", false, true));
    EXPECT_EQ(Platform::FileSystem::ReadText(root / "dst" / "a.txt").value_or(""), "A");

    // The target folder does not exist yet and is created on the way. Without the subfolder
    // option, sub is left out altogether, not created empty.
    EXPECT_TRUE(QRNTools::CopyDirectory("src", "flat", false, false));
    EXPECT_TRUE(Platform::FileSystem::Exists(root / "flat" / "a.txt"));
    EXPECT_FALSE(Platform::FileSystem::DirectoryExists(root / "flat" / "sub"));

    TestSupport::TempDir outside;
    // The three paths climb out directly, are absolute and lie elsewhere, or enter src first and
    // then climb out. Each is tried as target and as source, which makes two errors per path.
    for (const std::string& bad : {std::string("../escape"), outside.Path().string(), std::string("src/../../x")}) {
        _log.Clear();
        EXPECT_FALSE(QRNTools::CopyDirectory("src", bad, true, true)) << bad;
        EXPECT_FALSE(QRNTools::CopyDirectory(bad, "dst", true, true)) << bad;
        EXPECT_EQ(_log.Errors().size(), 2u) << bad;
    }
    // A refused copy must not have written anything before it was turned down.
    EXPECT_TRUE(std::filesystem::is_empty(outside.Path()));
    EXPECT_EQ(QRNTools::GetWorkingDirectory(), root.string());
}

TEST_F(QRNToolsObjectsTest, ScreenCaptureNamesFilesByAspectRatioAndFirstFreeNumber) {
    const auto folder = Platform::Paths::PersistentDataPath() / "EditorScreenshots";
    // The writer and the screen size are process-wide: put them back however the test ends.
    struct Restore {
        // The size is read when the object is created, so it has to be declared before the first
        // case changes the screen.
        int width = Platform::Device::ScreenWidth(), height = Platform::Device::ScreenHeight();
        ~Restore() {
            QRNTools::SetScreenCaptureWriter({});
            Platform::Device::SetScreenSize(width, height);
        }
    } restore;
    std::vector<std::string> written;
    // Stands in for the real capture: it notes the path it is given and puts a small file there.
    QRNTools::SetScreenCaptureWriter([&](const std::filesystem::path& path) {
        written.push_back(path.string());
        return Platform::FileSystem::WriteText(path, "pixels");
    });
    struct Case {
        int width, height;
        std::vector<std::string> existing;
        std::string expected;
    };
    // Width and height are divided by their greatest common divisor: 1920 by 1080 over 120 gives
    // 16*9, and 1280 by 800 over 160 gives 8*5. The number has four digits and counts only files
    // of the same ratio, so 16*9_0001.png does not push 1*1 on to 2.
    const Case cases[] = {
        {1920, 1080, {}, "16*9_0001.png"},
        {1024, 768, {"4*3_0001.png", "4*3_0002.png", "notes.txt"}, "4*3_0003.png"},
        // The scan stops at the first number out of sequence.
        {1280, 800, {"8*5_0001.png", "8*5_0003.png"}, "8*5_0002.png"},
        {1000, 1000, {"16*9_0001.png", "1*1_x.png"}, "1*1_0001.png"},
    };
    for (const auto& c : cases) {
        // Emptied for each case, since the screenshot of the case before would otherwise take part
        // in the numbering.
        ASSERT_TRUE(Platform::FileSystem::DeleteDirectory(folder));
        ASSERT_TRUE(Platform::FileSystem::CreateDirectory(folder));
        for (const auto& name : c.existing) ASSERT_TRUE(Platform::FileSystem::WriteText(folder / name, "old"));
        Platform::Device::SetScreenSize(c.width, c.height);
        written.clear();
        _log.Clear();
        EXPECT_TRUE(QRNTools::ScreenCapture()) << c.expected;
        ASSERT_EQ(written.size(), 1u) << c.expected;
        // The writer receives the full path, with the folder, not just the file name.
        EXPECT_EQ(written[0], (folder / c.expected).string());
        EXPECT_TRUE(_log.Contains("Screenshot captured!"));
    }

    // Without a writer nothing is captured and the failure is reported.
    QRNTools::SetScreenCaptureWriter({});
    _log.Clear();
    EXPECT_FALSE(QRNTools::ScreenCapture());
    EXPECT_EQ(_log.Errors().size(), 1u);
    EXPECT_FALSE(_log.Contains("Screenshot captured!"));
}
