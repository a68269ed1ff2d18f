#pragma once
// A text widget. Inline markup: "[rrggbb]" and "[rrggbbaa]" start a colour, "[-]" returns to the
// previous one; [b] [i] [u] [s] [sub] [sup] and their closers are dropped. Text is measured with a
// deterministic metric: every character advances half the font size (plus spacing), and a line is
// the font size (plus spacing) tall.

#include <string>
#include <vector>

#include "platform/object/RefCodec.h"
#include "platform/widgets/Widget.h"

namespace Platform {

enum class LabelOverflow { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
enum class TextAlignment { Automatic = 0, Left = 1, Center = 2, Right = 3, Justified = 4 };

// A stretch of one colour: the markup colour when `marked`, else the label's own.
struct TextRun {
    std::string text;
    Color color;
    bool marked = false;
};

struct PrintedLine {
    std::vector<TextRun> runs;
    std::string Text() const;
};

class Label : public Widget {
    PLATFORM_TYPE_NAME("Platform.Widgets.Label")
public:
    static auto Fields() {
        return std::tuple_cat(Widget::Fields(), std::make_tuple(
            Field("text", &Label::_text), Field("font", &Label::_font), Field("fontSize", &Label::_fontSize),
            Field("overflowMethod", &Label::_overflowMethod), Field("alignment", &Label::_alignment),
            Field("supportEncoding", &Label::_supportEncoding), Field("maxLineCount", &Label::_maxLineCount),
            Field("spacingX", &Label::_spacingX), Field("spacingY", &Label::_spacingY)));
    }
    const std::string& Text() const { return _text; }
    void SetText(std::string text);
    int FontSize() const { return _fontSize; }
    void SetFontSize(int size);
    // The size used after shrinking to fit.
    int FinalFontSize() const { return _finalFontSize; }
    LabelOverflow Overflow() const { return _overflowMethod; }
    void SetOverflow(LabelOverflow mode);
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    const std::string& Font() const { return _font; }
    void SetFont(std::string font) { _font = std::move(font); }
    bool SupportEncoding() const { return _supportEncoding; }
    void SetSupportEncoding(bool v);
    int MaxLineCount() const { return _maxLineCount; }
    void SetMaxLineCount(int n);
    glm::ivec2 Spacing() const { return {_spacingX, _spacingY}; }

    // Text without markup, as printed (after wrapping and clamping), lines joined by "\n".
    std::string ProcessedText() const;
    const std::vector<PrintedLine>& Lines() const { return _lines; }
    // Size of the printed text in virtual pixels.
    glm::vec2 PrintedSize() const { return _printedSize; }
    // Measures the text again (after changes of a base class field).
    void MarkAsChanged() { ProcessText(); }
    void MakePixelPerfect() override;

    // Markup stripped, for measuring and comparing.
    static std::string StripMarkup(const std::string& text);

    void FillDrawItem(DrawItem& item) const override;
    const char* DrawKind() const override { return "label"; }

protected:
    void Awake() override;
    void OnSizeChanged() override;
    void ProcessText();

    std::string _text;
    std::string _font;
    int _fontSize = 16;
    LabelOverflow _overflowMethod = LabelOverflow::ShrinkContent;
    TextAlignment _alignment = TextAlignment::Automatic;
    bool _supportEncoding = true;
    int _maxLineCount = 0;
    int _spacingX = 0;
    int _spacingY = 0;

private:
    bool _processing = false;
    int _finalFontSize = 16;
    std::vector<PrintedLine> _lines;
    glm::vec2 _printedSize{0.0f};
};

} // namespace Platform
