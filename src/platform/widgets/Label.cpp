/*
 * Turns a label's marked-up text into printed lines of coloured runs and measures them.
 * ProcessText runs the whole path: ParseGlyphs resolves the markup into one glyph per character,
 * Wrap breaks the glyphs into lines, and neighbours of one colour are merged into the runs kept in
 * _lines. Setters that affect the layout rerun it at once, as do Awake and OnSizeChanged.
 * FillDrawItem copies the stored lines and colours them, so a new label colour needs no new
 * layout.
 */
#include "platform/widgets/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/widgets/DrawList.h"
#include "platform/widgets/Markup.h"

namespace Platform {

namespace {

struct Glyph {
    std::string text; // one UTF-8 character, or "\n"
    Color color;
    bool colored = false;
};

// Counts the bytes of a character from its lead byte: 0xE2 >> 4 is 0xE, which gives 3. A stray
// continuation byte or an invalid lead counts as 1, so the parser still moves on.
size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

bool IsDroppedTag(const std::string& tag) {
    static const char* kTags[] = {"b", "/b", "i", "/i", "u", "/u", "s", "/s", "sub", "/sub", "sup", "/sup", "c", "/c", "/url"};
    for (const char* t : kTags)
        if (tag == t) return true;
    return tag.rfind("url=", 0) == 0;
}

// Splits text into glyphs with their markup colour; a markup colour keeps the alpha of the colour
// it replaces when it has none of its own.
std::vector<Glyph> ParseGlyphs(const std::string& text, bool encoding) {
    std::vector<Glyph> out;
    // Open colours, innermost last. A "[-]" with nothing open is dropped without effect.
    std::vector<Color> stack;
    auto emit = [&](std::string glyph) {
        Glyph g;
        g.text = std::move(glyph);
        if (!stack.empty()) {
            g.color = stack.back();
            g.colored = true;
        }
        out.push_back(std::move(g));
    };
    for (size_t i = 0; i < text.size();) {
        if (encoding && text[i] == '[') {
            size_t close = text.find(']', i + 1);
            // Without a closing bracket, or with a tag that none of the tests below accept,
            // control falls through and the "[" is printed as plain text.
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                if (tag == "[") {
                    // "[[]" is an escaped bracket: printed as "[", never the start of a tag.
                    emit("[");
                    i = close + 1;
                    continue;
                }
                if (tag == "-") {
                    if (!stack.empty()) stack.pop_back();
                    i = close + 1;
                    continue;
                }
                // Length alone does not make a colour: "url=ab" also has six characters, so a
                // failed parse has to go on to the dropped tags.
                if (tag.size() == 6 || tag.size() == 8) {
                    if (auto c = Color::FromHex(tag)) {
                        stack.push_back(*c);
                        i = close + 1;
                        continue;
                    }
                }
                if (IsDroppedTag(tag)) {
                    i = close + 1;
                    continue;
                }
            }
        }
        size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
        emit(text.substr(i, n));
        i += n;
    }
    return out;
}

using Line = std::vector<const Glyph*>;

// Greedy wrap at spaces; a word wider than the line breaks between characters. width <= 0: no wrap.
std::vector<Line> Wrap(const std::vector<Glyph>& glyphs, float advance, float width) {
    // Starting with one line means that empty text still prints one empty line, a line high and
    // zero wide. Lines hold pointers into `glyphs`, which must outlive them and not be resized.
    std::vector<Line> lines(1);
    auto lineWidth = [&](const Line& l) { return static_cast<float>(l.size()) * advance; };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        if (g.text == "\n") {
            lines.emplace_back();
            continue;
        }
        Line& line = lines.back();
        // At advance 8 and width 40 the fifth character still fits (32 + 8) and the sixth does
        // not. The small tolerance absorbs float rounding.
        if (width <= 0 || lineWidth(line) + advance <= width + 0.001f) {
            line.push_back(&g);
            continue;
        }
        if (g.text == " ") {
            lines.emplace_back(); // the space that broke the line is not printed
            continue;
        }
        // Move the unfinished word to a new line when it started after a space.
        size_t lastSpace = line.size();
        // Testing before the decrement lets the unsigned index reach 0 and stop there. If no space
        // is found, lastSpace stays at line.size().
        for (size_t k = line.size(); k-- > 0;)
            if (line[k]->text == " ") {
                lastSpace = k;
                break;
            }
        Line next;
        // With room for six characters, "ab cde" followed by "f" has its space at 2: the line
        // keeps "ab", and "cde" moves down to be joined by "f". Without a space the full line
        // stays and the new character starts the next one.
        if (lastSpace < line.size()) {
            next.assign(line.begin() + static_cast<long>(lastSpace) + 1, line.end());
            line.erase(line.begin() + static_cast<long>(lastSpace), line.end());
        }
        next.push_back(&g);
        // This may reallocate the lines, so the reference `line` must not be used after it.
        lines.push_back(std::move(next));
    }
    return lines;
}

} // namespace

std::string PrintedLine::Text() const {
    std::string s;
    for (const auto& r : runs) s += r.text;
    return s;
}

std::string Label::StripMarkup(const std::string& text) {
    std::string s;
    for (const auto& g : ParseGlyphs(text, true)) s += g.text;
    return s;
}

// Only the opening bracket needs escaping, as a lone "]" starts nothing. "a[b]" becomes "a[[]b]",
// which ParseGlyphs reads back as "a[b]".
std::string EscapeMarkup(std::string_view text) {
    std::string s;
    s.reserve(text.size());
    for (char c : text) {
        if (c == '[') s += "[[]";
        else s += c;
    }
    return s;
}

void Label::SetText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    ProcessText();
}

void Label::SetFontSize(int size) {
    size = std::clamp(size, 1, 256);
    if (size == _fontSize) return;
    _fontSize = size;
    ProcessText();
}

void Label::SetOverflow(LabelOverflow mode) {
    _overflowMethod = mode;
    ProcessText();
}

void Label::SetSupportEncoding(bool v) {
    _supportEncoding = v;
    ProcessText();
}

void Label::SetMaxLineCount(int n) {
    _maxLineCount = std::max(0, n);
    ProcessText();
}

std::string Label::ProcessedText() const {
    std::string s;
    for (size_t i = 0; i < _lines.size(); ++i) {
        if (i) s += "\n";
        s += _lines[i].Text();
    }
    return s;
}

void Label::Awake() {
    Widget::Awake();
    ProcessText();
}

void Label::OnSizeChanged() {
    // In the resize modes ProcessText sets the widget's size itself; a change made during that
    // pass must not start another.
    if (!_processing) ProcessText();
}

// Borrows ResizeFreely for one pass, so the widget takes the size of its unwrapped text. The mode
// is restored without a new layout and counts again from the next pass.
void Label::MakePixelPerfect() {
    auto keep = _overflowMethod;
    _overflowMethod = LabelOverflow::ResizeFreely;
    ProcessText();
    _overflowMethod = keep;
}

void Label::ProcessText() {
    if (_processing) return;
    _processing = true;
    auto glyphs = ParseGlyphs(_text, _supportEncoding);
    bool wraps = _overflowMethod != LabelOverflow::ResizeFreely;
    int size = _fontSize;
    std::vector<Line> lines;
    // Shrinking goes down one size at a time and wraps afresh, since narrower characters move the
    // line breaks. Ten characters without spaces at size 20 in a 50 by 30 box need two lines, 40
    // high; size 15 is the first to fit, with six per line and a height of 30. The other modes
    // leave after one pass.
    for (;;) {
        float advance = static_cast<float>(size) * 0.5f + static_cast<float>(_spacingX);
        lines = Wrap(glyphs, advance, wraps ? static_cast<float>(_width) : 0.0f);
        // Cutting before the height test means that lines over the limit do not force a smaller
        // font.
        if (_maxLineCount > 0 && static_cast<int>(lines.size()) > _maxLineCount) lines.resize(static_cast<size_t>(_maxLineCount));
        float lineHeight = static_cast<float>(size + _spacingY);
        bool fits = static_cast<float>(lines.size()) * lineHeight <= static_cast<float>(_height) + 0.001f;
        if (_overflowMethod != LabelOverflow::ShrinkContent || fits || size <= 1) break;
        --size;
    }
    _finalFontSize = size;
    float advance = static_cast<float>(size) * 0.5f + static_cast<float>(_spacingX);
    float lineHeight = static_cast<float>(size + _spacingY);
    if (_overflowMethod == LabelOverflow::ClampContent) {
        auto fitting = static_cast<size_t>(std::max(0.0f, std::floor((static_cast<float>(_height) + 0.001f) / lineHeight)));
        if (lines.size() > fitting) lines.resize(fitting);
    }

    _lines.clear();
    float widest = 0;
    for (const Line& l : lines) {
        PrintedLine pl;
        for (const Glyph* g : l) {
            Color c = g->colored ? g->color : Color{};
            // The marked flag is compared as well as the colour: a markup colour may equal the
            // default one held by unmarked glyphs, yet FillDrawItem treats the two differently.
            if (pl.runs.empty() || pl.runs.back().marked != g->colored || pl.runs.back().color != c) pl.runs.push_back({"", c, g->colored});
            pl.runs.back().text += g->text;
        }
        widest = std::max(widest, static_cast<float>(l.size()) * advance);
        _lines.push_back(std::move(pl));
    }
    _printedSize = {widest, static_cast<float>(_lines.size()) * lineHeight};

    // _processing is still set here, so OnSizeChanged ignores the resize that follows.
    if (_overflowMethod == LabelOverflow::ResizeFreely)
        SetDimensions(static_cast<int>(std::ceil(_printedSize.x)), static_cast<int>(std::ceil(_printedSize.y)));
    else if (_overflowMethod == LabelOverflow::ResizeHeight)
        SetHeight(static_cast<int>(std::ceil(_printedSize.y)));
    _processing = false;
}

} // namespace Platform

namespace Platform {

void Label::FillDrawItem(DrawItem& item) const {
    item.fontSize = _finalFontSize;
    item.font = _font;
    item.alignment = static_cast<int>(_alignment);
    const float alpha = item.color.a; // the final alpha, measured once by the draw list
    item.lines = _lines;
    for (auto& line : item.lines)
        for (auto& run : line.runs) {
            // Markup alpha is scaled by the label's: 0.5 in a label at 0.5 draws at 0.25. Unmarked
            // runs take the label's colour as it is now, not as it was at layout.
            if (run.marked) run.color.a *= alpha;
            else run.color = {_color.r, _color.g, _color.b, alpha};
        }
}

} // namespace Platform
