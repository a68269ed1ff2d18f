/*
 * A set of static helpers for scene objects, random choices, text, colours, files and screenshots.
 * The instantiate variants all build their options in AtWorld, directly or through UnderAtWorld,
 * so that name, pose and parent are settled before the copy exists. File copying resolves both
 * paths against the persistent data folder before touching the disk. A screenshot needs a writer
 * installed through SetScreenCaptureWriter; without one the capture logs an error and returns
 * false.
 */
#include "framework/QRNTools.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "platform/assets/resources/Asset.h"
#include "platform/object/Template.h"
#include "platform/system/Application.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Paths.h"
#include "platform/system/Utf8.h"
#include "platform/time/Time.h"
#include "ui/AspectRatio.h"

namespace QRN::Common {

int QRNTools::CountNotNullEmpty(const std::vector<std::string>* collection) {
    if (!collection) return 0;
    int n = 0;
    for (const auto& s : *collection)
        if (!s.empty()) ++n;
    return n;
}

// Lays the weights end to end and returns the index of the stretch the draw falls in. Weights 1
// and 3 total 4; a draw of 2.5 passes the first sum, 1, and stops at the second, 4, giving index
// 1. An empty list gives -1, while a null list or a negative weight throws.
int QRNTools::GetRandomWeightedIndex(const std::vector<float>* weights) {
    if (!weights) throw std::invalid_argument("Weights cannot be null");
    float total = 0;
    for (float w : *weights) {
        if (w < 0) throw std::invalid_argument("Weight cannot be negative");
        total += w;
    }
    float r = Platform::Random::Range(0.0f, total);
    float running = 0;
    for (size_t i = 0; i < weights->size(); ++i) {
        running += (*weights)[i];
        // The comparison includes equality so that a draw equal to the total still picks an entry.
        if (r <= running) return static_cast<int>(i);
    }
    return -1;
}

// The result is a fraction from 0 to 1, not a number up to 100.
float QRNTools::RandomPercent() { return Platform::Random::Range(0.0f, 1.0f); }
// The integer range excludes its upper end, so 1 is added to include maxInc, which must therefore
// be below the largest int.
int QRNTools::RandomInt(int min, int maxInc) { return Platform::Random::Range(min, maxInc + 1); }
// Both ends are included: mid 10 and range 3 give 7 to 13. The range should not be negative, as
// that would put the lower bound above the upper one.
int QRNTools::RandomVariance(int mid, int range) { return Platform::Random::Range(mid - range, mid + range + 1); }
bool QRNTools::RandomBool() { return Platform::Random::Range(0, 2) == 0; }

bool QRNTools::HasComponent(const Platform::SceneObject* object, std::string_view componentType) {
    return object && object->GetComponentByTypeName(componentType) != nullptr;
}

// Searches the whole object the component sits on, so a sibling component counts as a match.
bool QRNTools::HasComponent(const Platform::Component* component, std::string_view componentType) {
    return component && HasComponent(component->ObjectPtr(), componentType);
}

std::string QRNTools::GetFullName(const Platform::SceneObject* obj) { return obj ? obj->FullPath() : std::string(); }

namespace {
// Compares byte by byte, so in the default C locale only ASCII letters are folded and accented
// UTF-8 letters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}
} // namespace

// With siblings "Door" and "door (1)", a start count of 0 tries "Door", then "Door (1)", and
// returns "Door (2)". A count of 0 or less stands for the plain name. The loop ends because a
// finite list cannot hold every number.
std::string QRNTools::GetUniqueName(const std::string& objectName, const std::vector<Platform::SceneObject*>* siblings,
                                    int duplicateCount) {
    if (!siblings) return objectName;
    // Iterative form of "try the next count while a sibling has the candidate".
    for (int count = duplicateCount;; ++count) {
        std::string candidate = count <= 0 ? objectName : objectName + " (" + std::to_string(count) + ")";
        bool taken = false;
        for (const Platform::SceneObject* s : *siblings) {
            // Null entries in the sibling list are skipped and block no name.
            if (s && EqualsIgnoreCase(s->Name(), candidate)) {
                taken = true;
                break;
            }
        }
        if (!taken) return candidate;
    }
}

void QRNTools::ParentObject(Platform::SceneObject* parent, Platform::SceneObject* child) {
    ParentObject(parent, child, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

void QRNTools::ParentObject(Platform::SceneObject* parent, Platform::SceneObject* child, const glm::vec3& localPosition,
                            const glm::quat& localRotation, const glm::vec3& localScale) {
    if (!child) return;
    // A null parent leaves the child under its present parent and on its present layer, though the
    // local values below are still applied. SetParent differs: there, null detaches the child, and
    // the layer is not touched.
    if (parent) {
        child->SetParent(parent, true);
        child->SetLayer(parent->Layer());
    }
    Platform::Transform& t = child->GetTransform();
    // Local values are relative to the parent, so they are written after the parent has changed.
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation(localRotation);
    t.SetLocalScale(localScale);
}

void QRNTools::SetParentDefault(Platform::Transform* child, Platform::Transform* parent) {
    SetParent(child, parent, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), glm::vec3(1.0f));
}

void QRNTools::SetParent(Platform::Transform* child, Platform::Transform* parent, const glm::vec3& localPosition,
                         const glm::quat& localRotation, const glm::vec3& localScale) {
    if (!child) return;
    SetParent(child, parent, localPosition, localRotation);
    child->SetLocalScale(localScale);
}

void QRNTools::SetParent(Platform::Transform* child, Platform::Transform* parent, const glm::vec3& localPosition,
                         const glm::quat& localRotation) {
    if (!child) return;
    // A null parent transform is passed on as a null object, which takes the child out of its
    // hierarchy.
    child->Object().SetParent(parent ? &parent->Object() : nullptr, true);
    child->SetLocalPosition(localPosition);
    child->SetLocalRotation(localRotation);
}

namespace {
// Without the clone suffix the copy has its source's name from the start, before its creation
// hooks run: a path taken there is the one later look-ups use.
Platform::InstantiateOptions AtWorld(const glm::vec3& pos, const glm::quat& rot, bool withCloneSuffix = true) {
    Platform::InstantiateOptions options;
    options.position = pos;
    options.rotation = rot;
    options.appendCloneSuffix = withCloneSuffix;
    return options;
}

// The copy is under its parent, with its final scale and layer, before its creation hooks run, so
// a path taken there already holds the parent.
Platform::InstantiateOptions UnderAtWorld(Platform::SceneObject* parent, const glm::vec3& pos, const glm::quat& rot) {
    Platform::InstantiateOptions options = AtWorld(pos, rot);
    // Without a parent, scale and layer are left unset in the options, and only the pose and the
    // clone suffix are given.
    if (parent) {
        options.parent = parent;
        options.localScale = glm::vec3(1.0f);
        options.layer = parent->Layer();
    }
    return options;
}

} // namespace

Platform::SceneObject* QRNTools::InstantiateAtWorld(Platform::SceneObject* parent, const Platform::TemplateAsset* templ,
                                                    const glm::vec3& worldPos, const glm::quat& worldRot) {
    if (!templ) return nullptr;
    return Platform::Templates::Instantiate(*templ, UnderAtWorld(parent, worldPos, worldRot));
}

// Copies a live scene object, where the overload above builds from a template asset; the placement
// options are the same.
Platform::SceneObject* QRNTools::InstantiateAtWorld(Platform::SceneObject* parent, Platform::SceneObject* templ,
                                                    const glm::vec3& worldPos, const glm::quat& worldRot) {
    if (!templ) return nullptr;
    return Platform::Templates::Clone(*templ, UnderAtWorld(parent, worldPos, worldRot));
}

Platform::SceneObject* QRNTools::Instantiate(const Platform::TemplateAsset* obj, const glm::vec3& position,
                                             const glm::quat& rotation, bool trimCloneSuffix) {
    if (!obj) return nullptr;
    // The flag is inverted: trimming the suffix means not appending it in the first place, so no
    // rename follows creation.
    return Platform::Templates::Instantiate(*obj, AtWorld(position, rotation, !trimCloneSuffix));
}

Platform::SceneObject* QRNTools::Instantiate(Platform::SceneObject* obj, const glm::vec3& position,
                                             const glm::quat& rotation, bool trimCloneSuffix) {
    if (!obj) return nullptr;
    return Platform::Templates::Clone(*obj, AtWorld(position, rotation, !trimCloneSuffix));
}

// Moves in a straight line from the position at the start to finalPos. With dur 2 and 0.5 seconds
// gone, progress is 0.25, so a move from 0 to 8 stands at 2. A duration of 0 or less jumps to the
// end after the first frame's wait.
Platform::Routine QRNTools::CoroutineAnimateLocalPosition(Platform::Transform* toAnimate, glm::vec3 finalPos, float dur) {
    if (!toAnimate) co_return;
    // The raw pointer is used only before the first wait. Later frames go through this Ref, and
    // the loop ends quietly if the object has been destroyed.
    Platform::Ref<Platform::SceneObject> target(&toAnimate->Object());
    const double startTime = Platform::Time::TimeSinceStart();
    const glm::vec3 startPos = toAnimate->LocalPosition();
    toAnimate->SetLocalPosition(startPos);
    co_await Platform::WaitNextFrame{};
    while (target) {
        Platform::Transform& t = target->GetTransform();
        double progress = dur > 0 ? (Platform::Time::TimeSinceStart() - startTime) / dur : 1.0;
        if (progress >= 1.0) {
            // Writes the exact target, so no rounding from the interpolation remains at the end.
            t.SetLocalPosition(finalPos);
            co_return;
        }
        float f = static_cast<float>(std::clamp(progress, 0.0, 1.0));
        t.SetLocalPosition(startPos + (finalPos - startPos) * f);
        co_await Platform::WaitNextFrame{};
    }
}

std::string QRNTools::ToCapital(std::string_view s) {
    const Platform::Utf8::CodePoint first = Platform::Utf8::Decode(s, 0);
    if (!first.valid) return std::string(s); // empty, or not a whole character: left as it is
    std::string out;
    Platform::Utf8::Append(out, Platform::Utf8::ToUpper(first.value));
    // Skips the bytes of the original character, since its upper-case form may take a different
    // number of them. "été" becomes "Été".
    out.append(s.substr(first.length));
    return out;
}

// Only the first six characters are read, so an alpha pair after them is ignored and the result is
// opaque. Text that is too short or does not parse logs an error and gives opaque black.
Platform::Color QRNTools::HexToColor(std::string_view hex) {
    auto color = hex.size() >= 6 ? Platform::Color::FromHex(hex.substr(0, 6)) : std::nullopt;
    if (!color) {
        QRNDebug::LogError("Invalid hex colour: " + std::string(hex));
        return Platform::Color(0, 0, 0, 1);
    }
    color->a = 1.0f;
    return *color;
}

std::string QRNTools::GetWorkingDirectory() { return Platform::Paths::PersistentDataPath().string(); }

// An absolute path is accepted only if it lies under the data folder, and comes back normalised. A
// relative one is joined to that folder by SafeJoin. An empty result means the path was refused.
std::optional<std::filesystem::path> QRNTools::ResolveInsideWorkingDirectory(const std::string& path) {
    const std::filesystem::path root = Platform::Paths::PersistentDataPath();
    std::filesystem::path p(path);
    if (p.is_absolute()) {
        if (Platform::IsInside(root, p)) return p.lexically_normal();
        return std::nullopt;
    }
    return Platform::SafeJoin(root, path);
}

namespace {
// Creates the destination first, then copies entry by entry. One failed entry makes the result
// false but does not stop the others, so a false result can leave a partly filled destination.
bool CopyFolder(const std::filesystem::path& source, const std::filesystem::path& dest, bool recurse, bool overwrite) {
    if (!Platform::FileSystem::CreateDirectory(dest)) return false;
    std::error_code ec;
    bool ok = true;
    for (const auto& entry : std::filesystem::directory_iterator(source, ec)) {
        const auto target = dest / entry.path().filename();
        // Must precede the directory and file tests, because those look through a link to its
        // target.
        if (entry.is_symlink(ec)) continue; // never follow a link out of the folder
        if (entry.is_directory(ec)) {
            // The recursive call stands before "&& ok"; the other way round, an earlier failure
            // would skip the remaining folders.
            if (recurse) ok = CopyFolder(entry.path(), target, recurse, overwrite) && ok;
        } else if (entry.is_regular_file(ec)) {
            // A file kept because it already exists is not counted as a failure.
            if (!overwrite && Platform::FileSystem::Exists(target)) continue;
            ok = Platform::FileSystem::Copy(entry.path(), target, overwrite) && ok;
        }
    }
    if (ec) {
        QRNDebug::LogError("Unable to list folder " + source.string() + ": " + ec.message());
        return false;
    }
    return ok;
}
} // namespace

bool QRNTools::CopyDirectory(const std::string& sourceDir, const std::string& destDir, bool copySubDirectories,
                             bool overwriteExistingFiles) {
    auto source = ResolveInsideWorkingDirectory(sourceDir);
    auto dest = ResolveInsideWorkingDirectory(destDir);
    if (!source || !dest) {
        // Names the source whenever the source was refused, even if the destination was refused as
        // well.
        QRNDebug::LogError("CopyDirectory refused a path outside the data folder: " + (source ? destDir : sourceDir));
        return false;
    }
    if (!Platform::FileSystem::DirectoryExists(*source)) return false;
    // Copying "a" to "a/b" with subfolders could keep meeting its own output. Without subfolders
    // it is allowed, since only the files directly in "a" are copied.
    if (Platform::IsInside(*source, *dest) && *source != *dest && copySubDirectories) {
        QRNDebug::LogError("CopyDirectory refused to copy a folder into itself: " + destDir);
        return false;
    }
    return CopyFolder(*source, *dest, copySubDirectories, overwriteExistingFiles);
}

// The comparison is strict: checked at 10 with a delay of 2, it is false at exactly 12 and true
// just after. The time passed in must come from the same real-time clock.
bool QRNTools::HasDelayElapsed(double timeLastChecked, double requiredDelay) {
    return Platform::Time::RealtimeSinceStartup() - timeLastChecked > requiredDelay;
}

namespace {
// The screen's aspect ratio as whole numbers (16*9 for 1920 by 1080).
std::string AspectRatioPrefix(int width, int height) {
    if (width <= 0 || height <= 0) return "0*0";
    const glm::vec2 ratio = AspectRatio::GetAspectRatio(width, height);
    return std::to_string(static_cast<long long>(ratio.x)) + "*" + std::to_string(static_cast<long long>(ratio.y));
}

// The first number n from 1 that the folder's "<prefix>_<n>..." files, in listing order, do not
// already count up to; the scan stops at the first number out of sequence.
int NextScreenshotNumber(const std::filesystem::path& folder, const std::string& prefix) {
    int n = 1;
    // A folder that cannot be listed counts as empty, which gives number 1.
    for (const auto& file : Platform::FileSystem::ListFiles(folder).value_or(std::vector<std::filesystem::path>{})) {
        const std::string name = file.filename().string();
        std::vector<std::string> parts;
        size_t start = 0;
        for (size_t i = 0; i <= name.size(); ++i) {
            // Splits at underscores and dots, so "16*9_0007.png" gives "16*9", "0007" and "png".
            // The end of the name closes the last part.
            if (i == name.size() || name[i] == '_' || name[i] == '.') {
                parts.push_back(name.substr(start, i - start));
                start = i + 1;
            }
        }
        if (parts.size() < 2 || parts[0] != prefix) continue;
        int number = 0;
        const std::string& digits = parts[1];
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole part must be a number; "12a" is skipped and does not end the scan.
        if (ec != std::errc() || end != digits.data() + digits.size()) continue;
        // With files 1, 2 and 4 listed in that order, the scan stops at 4 and the answer is 3,
        // which fills the gap.
        if (number != n) break;
        ++n;
    }
    return n;
}
} // namespace

// Replaces any earlier writer; an empty one turns capturing off.
void QRNTools::SetScreenCaptureWriter(ScreenCaptureWriter writer) { s_screenCaptureWriter = std::move(writer); }

bool QRNTools::ScreenCapture() {
    const std::filesystem::path folder = Platform::Paths::PersistentDataPath() / "EditorScreenshots";
    if (!Platform::FileSystem::CreateDirectory(folder)) {
        QRNDebug::LogError("Unable to create the screenshot folder " + folder.string());
        return false;
    }
    const std::string prefix = AspectRatioPrefix(Platform::Device::ScreenWidth(), Platform::Device::ScreenHeight());
    std::string number = std::to_string(NextScreenshotNumber(folder, prefix));
    // Pads to four digits, so 7 becomes "0007" and names sort in numeric order up to 9999. Longer
    // numbers are left as they are.
    if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
    const std::string path = QRNDebug::Format("{0}/{1}_{2}.png", folder.string(), prefix, number);
    if (!s_screenCaptureWriter) {
        QRNDebug::LogError("Screen capture is not available: " + path);
        return false;
    }
    if (!s_screenCaptureWriter(path)) {
        QRNDebug::LogError("Unable to capture the screen to " + path);
        return false;
    }
    QRNDebug::Log("Screenshot captured!");
    return true;
}

// Gives the word "null" for a missing object, where GetFullName gives an empty text.
std::string QRNTools::DescribeObject(const Platform::SceneObject* object) {
    return object ? object->FullPath() : std::string("null");
}

} // namespace QRN::Common
