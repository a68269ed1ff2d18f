#include "platform/system/Json.h"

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
