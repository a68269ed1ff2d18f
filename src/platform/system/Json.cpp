#include "platform/system/Json.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/system/Log.h"

namespace Platform {
namespace {

// The offset where the bracket nesting first goes beyond the limit, if it does: named in the
// refusal once the parser has stopped there. Brackets inside strings do not count. Strings are
// skipped a quote at a time: a quote is escaped when an odd run of backslashes stands before it.
std::optional<size_t> TooDeepAt(std::string_view text) {
    int depth = 0;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end; ++p) {
        const char c = *p;
        if (c == '"') {
            const char* content = p + 1;
            for (;;) {
                const char* quote = static_cast<const char*>(std::memchr(content, '"', static_cast<size_t>(end - content)));
                if (!quote) return std::nullopt;
                size_t backslashes = 0;
                for (const char* b = quote; b > p + 1 && b[-1] == '\\'; --b) ++backslashes;
                content = quote + 1;
                if (backslashes % 2 == 0) break;
            }
            p = content - 1;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return static_cast<size_t>(p - begin);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// Builds the tree from the parser's events. Each object and list is made once, at its final size,
// from the members gathered on two stacks shared by every level; the library's own builder grows
// an object a member at a time, and its members cannot be moved, so every growth copies them and
// all they hold. Nesting is checked as each level opens, before anything below it is read.
class TreeBuilder {
public:
    using string_t = Json::string_t;

    bool null() { return Put(Json()); }
    bool boolean(bool value) { return Put(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Put(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Put(Json(value)); }
    bool number_float(Json::number_float_t value, const string_t&) { return Put(Json(value)); }
    bool string(string_t& value) { return Put(Json(std::move(value))); }
    bool binary(Json::binary_t& value) { return Put(Json::binary(std::move(value))); }

    bool start_object(std::size_t) { return Open(true); }
    bool key(string_t& name) {
        _members.emplace_back(std::move(name), Json());
        return true;
    }
    bool end_object() {
        const std::size_t start = Close();
        Json object(Json::value_t::object);
        std::vector<Json::object_t::value_type>& entries = *object.get_ptr<Json::object_t*>();
        entries.reserve(_members.size() - start);
        // A repeated name keeps its first place and takes its last value, as the library's own
        // builder does.
        const bool hashed = _members.size() - start > kLinearLookUp;
        std::unordered_map<std::string_view, std::size_t> places; // names of `entries`, which never move
        for (std::size_t i = start; i < _members.size(); ++i) {
            auto& [name, value] = _members[i];
            std::size_t place = entries.size();
            if (!hashed) {
                place = LinearPlace(entries, name);
            } else if (auto found = places.find(name); found != places.end()) {
                place = found->second;
            }
            if (place < entries.size()) {
                entries[place].second = std::move(value);
                continue;
            }
            entries.emplace_back(std::move(name), std::move(value));
            if (hashed) places.emplace(entries.back().first, place);
        }
        _members.resize(start);
        return Put(std::move(object));
    }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() {
        const std::size_t start = Close();
        Json list(Json::value_t::array);
        Json::array_t& items = *list.get_ptr<Json::array_t*>();
        items.reserve(_items.size() - start);
        std::move(_items.begin() + static_cast<std::ptrdiff_t>(start), _items.end(), std::back_inserter(items));
        _items.resize(start);
        return Put(std::move(list));
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        _error = std::string("malformed text: ") + e.what();
        return false;
    }

    bool TooDeep() const { return _tooDeep; }
    const std::string& Error() const { return _error; }
    Json& Root() { return _root; }

private:
    static constexpr std::size_t kLinearLookUp = 32;

    struct Level {
        bool object;
        std::size_t start; // where its members begin on their stack
    };

    bool Open(bool object) {
        if (_levels.size() >= static_cast<std::size_t>(kJsonMaxDepth)) {
            _tooDeep = true;
            return false;
        }
        _levels.push_back({object, object ? _members.size() : _items.size()});
        return true;
    }
    std::size_t Close() {
        const std::size_t start = _levels.back().start;
        _levels.pop_back();
        return start;
    }
    bool Put(Json&& value) {
        if (_levels.empty()) _root = std::move(value);
        else if (_levels.back().object) _members.back().second = std::move(value);
        else _items.push_back(std::move(value));
        return true;
    }
    static std::size_t LinearPlace(const std::vector<Json::object_t::value_type>& entries, const std::string& name) {
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].first == name) return i;
        return entries.size();
    }

    Json _root;
    std::vector<Level> _levels;
    std::vector<std::pair<std::string, Json>> _members;
    std::vector<Json> _items;
    bool _tooDeep = false;
    std::string _error;
};

// A reader for well-formed text that drives the same builder as the library's parser, several
// times faster than its lexer (strings are copied a run at a time, numbers read in place). It
// answers false at anything it does not take for certain, and the library then reads the text
// again: so every refusal and every message is the library's own, and the fast reader only ever
// has to be right about text it accepts.
class FastReader {
public:
    FastReader(std::string_view text, TreeBuilder& builder)
        : _p(text.data()), _end(text.data() + text.size()), _builder(builder) {}

    bool Read() {
        // Containers still open, innermost last: true for an object.
        std::vector<bool> open;
        open.reserve(32);
        SkipSpace();
        for (;;) {
            // A value is expected here.
            if (_p == _end) return false;
            const char c = *_p;
            if (c == '{' || c == '[') {
                ++_p;
                const bool object = c == '{';
                if (!(object ? _builder.start_object(std::size_t(-1)) : _builder.start_array(std::size_t(-1)))) return false;
                open.push_back(object);
                SkipSpace();
                if (_p != _end && *_p == (object ? '}' : ']')) {
                    ++_p;
                    open.pop_back();
                    if (!(object ? _builder.end_object() : _builder.end_array())) return false;
                } else {
                    if (object && !Key()) return false;
                    continue;
                }
            } else if (!Scalar()) {
                return false;
            }
            // After a value: a separator, the end of containers, or the end of the text.
            for (;;) {
                SkipSpace();
                if (open.empty()) return _p == _end;
                if (_p == _end) return false;
                const bool object = open.back();
                if (*_p == ',') {
                    ++_p;
                    SkipSpace();
                    if (object && !Key()) return false;
                    break;
                }
                if (*_p != (object ? '}' : ']')) return false;
                ++_p;
                open.pop_back();
                if (!(object ? _builder.end_object() : _builder.end_array())) return false;
            }
        }
    }

private:
    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }

    // A member's name and its colon, leaving the reader at its value.
    bool Key() {
        if (_p == _end || *_p != '"' || !String()) return false;
        if (!_builder.key(_string)) return false;
        SkipSpace();
        if (_p == _end || *_p != ':') return false;
        ++_p;
        SkipSpace();
        return true;
    }

    bool Scalar() {
        const char c = *_p;
        if (c == '"') {
            if (!String()) return false;
            return _builder.string(_string);
        }
        if (c == '-' || (c >= '0' && c <= '9')) return Number();
        if (Literal("true")) return _builder.boolean(true);
        if (Literal("false")) return _builder.boolean(false);
        if (Literal("null")) return _builder.null();
        return false;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(_end - _p) < word.size() || std::string_view(_p, word.size()) != word) return false;
        _p += word.size();
        return true;
    }

    // Reads the string at the opening quote into _string. Escapes other than \u and valid UTF-8
    // are taken; anything else is left to the library.
    bool String() {
        ++_p;
        _string.clear();
        for (;;) {
            const char* run = _p;
            while (_p != _end) {
                const auto u = static_cast<unsigned char>(*_p);
                if (u == '"' || u == '\\' || u < 0x20 || u >= 0x80) break;
                ++_p;
            }
            _string.append(run, static_cast<std::size_t>(_p - run));
            if (_p == _end) return false;
            const auto u = static_cast<unsigned char>(*_p);
            if (u == '"') {
                ++_p;
                return true;
            }
            if (u < 0x20) return false;
            if (u >= 0x80) {
                const std::size_t length = Utf8Length();
                if (length == 0) return false;
                _string.append(_p, length);
                _p += length;
                continue;
            }
            if (++_p == _end) return false;
            switch (*_p) {
            case '"': _string += '"'; break;
            case '\\': _string += '\\'; break;
            case '/': _string += '/'; break;
            case 'b': _string += '\b'; break;
            case 'f': _string += '\f'; break;
            case 'n': _string += '\n'; break;
            case 'r': _string += '\r'; break;
            case 't': _string += '\t'; break;
            default: return false;
            }
            ++_p;
        }
    }

    // The length of the well-formed UTF-8 sequence at _p (its first byte at least 0x80), or 0.
    std::size_t Utf8Length() const {
        const auto* b = reinterpret_cast<const unsigned char*>(_p);
        const std::size_t left = static_cast<std::size_t>(_end - _p);
        const auto in = [](unsigned char v, unsigned char lo, unsigned char hi) { return v >= lo && v <= hi; };
        const unsigned char c = b[0];
        if (in(c, 0xC2, 0xDF)) return left >= 2 && in(b[1], 0x80, 0xBF) ? 2 : 0;
        if (in(c, 0xE0, 0xEF)) {
            if (left < 3 || !in(b[2], 0x80, 0xBF)) return 0;
            const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            return in(b[1], lo, hi) ? 3 : 0;
        }
        if (in(c, 0xF0, 0xF4)) {
            if (left < 4 || !in(b[2], 0x80, 0xBF) || !in(b[3], 0x80, 0xBF)) return 0;
            const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            return in(b[1], lo, hi) ? 4 : 0;
        }
        return 0;
    }

    // A number in the JSON grammar: a whole one as the library keeps it (unsigned unless it has a
    // sign), a fraction or an exponent as a double; one out of range is left to the library.
    bool Number() {
        const char* start = _p;
        if (*_p == '-') ++_p;
        if (_p == _end) return false;
        if (*_p == '0') {
            ++_p;
        } else if (*_p >= '1' && *_p <= '9') {
            while (_p != _end && *_p >= '0' && *_p <= '9') ++_p;
        } else {
            return false;
        }
        bool whole = true;
        if (_p != _end && *_p == '.') {
            whole = false;
            if (++_p == _end || *_p < '0' || *_p > '9') return false;
            while (_p != _end && *_p >= '0' && *_p <= '9') ++_p;
        }
        if (_p != _end && (*_p == 'e' || *_p == 'E')) {
            whole = false;
            if (++_p != _end && (*_p == '+' || *_p == '-')) ++_p;
            if (_p == _end || *_p < '0' || *_p > '9') return false;
            while (_p != _end && *_p >= '0' && *_p <= '9') ++_p;
        }
        if (whole) {
            if (*start == '-') {
                Json::number_integer_t value = 0;
                const auto [at, ec] = std::from_chars(start, _p, value);
                return ec == std::errc() && at == _p && _builder.number_integer(value);
            }
            Json::number_unsigned_t value = 0;
            const auto [at, ec] = std::from_chars(start, _p, value);
            return ec == std::errc() && at == _p && _builder.number_unsigned(value);
        }
        Json::number_float_t value = 0;
        const auto [at, ec] = std::from_chars(start, _p, value);
        if (ec != std::errc() || at != _p || !std::isfinite(value)) return false;
        return _builder.number_float(value, _noText);
    }

    const char* _p;
    const char* const _end;
    TreeBuilder& _builder;
    std::string _string;
    const Json::string_t _noText;
};

std::optional<Json> Refuse(const std::string& reason, std::string* error) {
    const std::string message = "JSON: " + reason;
    Log::Error(message);
    if (error) *error = message;
    return std::nullopt;
}

} // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    if (text.size() > kJsonMaxBytes) {
        return Refuse("text of " + std::to_string(text.size()) + " bytes is beyond the limit of " +
                          std::to_string(kJsonMaxBytes) + " bytes",
                      error);
    }
    try {
        {
            TreeBuilder fast;
            if (FastReader(text, fast).Read()) return std::move(fast.Root());
        }
        TreeBuilder builder;
        if (Json::sax_parse(text.data(), text.data() + text.size(), &builder)) return std::move(builder.Root());
        if (!builder.TooDeep()) return Refuse(builder.Error(), error);
        const auto at = TooDeepAt(text);
        return Refuse("nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels" +
                          (at ? " at byte " + std::to_string(*at) : std::string()),
                      error);
    } catch (const std::exception& e) {
        return Refuse(std::string("malformed text: ") + e.what(), error);
    }
}

std::string DumpJson(const Json& json, bool indented) {
    return json.dump(indented ? 4 : -1, ' ', false, Json::error_handler_t::replace);
}

} // namespace Platform
