/*
 * Runs the credits screen from opening to closing. Show prepares the first section before
 * switching the screen on, Update scrolls the clipping panel each frame, and the arrows swap one
 * section table for the next. _currentSectionIndex ties the visible table, the header, the arrows
 * and the scroll end together, so each change of it must be followed by updates of all four.
 */
#include "frontend/Credits.h"

#include "framework/QRNTools.h"
#include "framework/Links.h"
#include "framework/WebLinks.h"
#include "frontend/SetupPages.h"
#include "ingame/KX_AudioExtension.h"
#include "platform/object/SceneObject.h"
#include "platform/time/Time.h"
#include "platform/widgets/Localization.h"

namespace QRN::KX {

namespace {
struct Section {
    const char* titleKey;
    float scrollEnd;
};
// Matched by index with TableCreditsSections, so the order must agree. A lower scrollEnd lets the
// section run longer before it restarts.
constexpr Section kSections[] = {{"APP_TITLE", -3960.0f}, {"CAMPAIGN_2_TITLE", -3900.0f}, {"CAMPAIGN_3_TITLE", -3500.0f}, {"UI_RAIDS", -3170.0f}};
} // namespace

void Credits::Awake() {
    SetupPages::Bind(ButtonOpen, this, [this] { Show(); });
    SetupPages::Bind(ButtonClose, this, [this] { Hide(); });
    SetupPages::Bind(ButtonPrivacy, this, [this] { OpenPrivacyPolicy(); });
    SetupPages::Bind(ButtonEasterEgg, this, [this] { EasterEggSound(); });
    SetupPages::Bind(LeftArrow.Get(), this, [this] { OnPageLeft(); });
    SetupPages::Bind(RightArrow.Get(), this, [this] { OnPageRight(); });
}

Platform::SceneObject* Credits::Screen() { return TweenVisible ? TweenVisible->ObjectPtr() : nullptr; }

bool Credits::IsShown() const { return TweenVisible && TweenVisible->Object().ActiveInHierarchy(); }

void Credits::ShowTable(int index, bool shown) {
    // An index out of range or an unassigned table is passed over, so callers need no checks.
    if (index >= 0 && index < static_cast<int>(TableCreditsSections.size()) && TableCreditsSections[static_cast<size_t>(index)])
        TableCreditsSections[static_cast<size_t>(index)]->Object().SetActive(shown);
}

void Credits::ResetScroll() {
    if (ScrollView) ScrollView->ResetPosition();
}

void Credits::Show() {
    KX_AudioExtension::PlayDefaultClickSound();
    _currentSectionIndex = 0;
    // Hide switches off whichever table was current, so only the first needs switching on here.
    ShowTable(0, true);
    UpdateArrowVisibility();
    SetSection();
    _isHiding = false;
    if (Platform::SceneObject* screen = Screen()) screen->SetActive(true);
    if (TweenVisible) TweenVisible->PlayForward();
    ResetScroll();
}

void Credits::Hide() {
    // A second call during the fade is ignored, so only one closing coroutine runs and the sound
    // plays once.
    if (_isHiding) return;
    _isHiding = true;
    StartCoroutine(CoroutineHide());
}

Platform::Routine Credits::CoroutineHide() {
    KX_AudioExtension::PlayDefaultButtonSound(false);
    // The screen stays on until the fade has played back; switching it off sooner would cut the
    // fade short.
    if (TweenVisible) co_await Common::QRNTools::CoroutinePlayReverse(Platform::Ref<Platform::Tween>(TweenVisible.Get()));
    ShowTable(_currentSectionIndex, false);
    if (Platform::SceneObject* screen = Screen()) screen->SetActive(false);
    _isHiding = false;
}

void Credits::Update() {
    if (!IsShown() || !PanelClip) return;
    // The automatic scroll pauses while the user drags.
    if (ScrollView && ScrollView->IsDragging()) return;
    // Real time: the credits scroll at their own pace whatever the game's time scale.
    const float d = Platform::Time::UnscaledDeltaTime() * ScrollSpeed;
    Platform::Transform& clip = PanelClip->GetTransform();
    glm::vec3 position = clip.LocalPosition();
    // The panel rises by d and its clip offset drops by the same d, so the window stays in place
    // while the text moves through it. At speed 40, a frame of 0.1 seconds moves both by 4.
    position.y += d;
    clip.SetLocalPosition(position);
    glm::vec2 offset = PanelClip->ClipOffset();
    offset.y -= d;
    PanelClip->SetClipOffset(offset);
    // The upper limit catches a drag that pulls the text too far past its start. At the default
    // speed, 3960 units take 99 seconds.
    if (offset.y < _scrollEnd || offset.y > kScrollBegin) ResetScroll();
}

void Credits::OnPageRight() {
    if (_currentSectionIndex + 1 >= static_cast<int>(TableCreditsSections.size())) return;
    // Must come before the index changes, or the old table would stay visible.
    ShowTable(_currentSectionIndex, false);
    ++_currentSectionIndex;
    UpdateArrowVisibility();
    SetSection();
    ShowTable(_currentSectionIndex, true);
    ResetScroll();
}

void Credits::OnPageLeft() {
    if (_currentSectionIndex <= 0) return;
    ShowTable(_currentSectionIndex, false);
    --_currentSectionIndex;
    UpdateArrowVisibility();
    SetSection();
    ShowTable(_currentSectionIndex, true);
    ResetScroll();
}

void Credits::UpdateArrowVisibility() {
    if (LeftArrow) LeftArrow->SetActive(_currentSectionIndex > 0);
    // The cast comes before the subtraction, so an empty list gives -1 and hides the arrow; an
    // unsigned size would wrap to a huge number.
    if (RightArrow) RightArrow->SetActive(_currentSectionIndex < static_cast<int>(TableCreditsSections.size()) - 1);
}

void Credits::SetSection() {
    // A table beyond the four known sections, such as index 4, borrows the title and scroll end of
    // the first.
    const bool known = _currentSectionIndex >= 0 && _currentSectionIndex < static_cast<int>(std::size(kSections));
    const Section& section = kSections[known ? _currentSectionIndex : 0];
    if (LabelSectionHeader) LabelSectionHeader->SetText(Platform::Localization::Get(section.titleKey));
    _scrollEnd = section.scrollEnd;
}

void Credits::OpenPrivacyPolicy() { Common::WebLinks::Open(Common::Links::kPrivacyPage); }

void Credits::EasterEggSound() { KX_AudioExtension::PlayCreditsSound(); }

} // namespace QRN::KX
