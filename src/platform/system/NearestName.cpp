#include "platform/system/NearestName.h"

#include <algorithm>
#include <cctype>

namespace Platform {
namespace {

// Edit distance in half edits: a letter that differs only in case costs 1, any other edit 2.
int HalfEdits(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1), next(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = static_cast<int>(j) * 2;
    for (size_t i = 1; i <= a.size(); ++i) {
        next[0] = static_cast<int>(i) * 2;
        for (size_t j = 1; j <= b.size(); ++j) {
            const unsigned char x = static_cast<unsigned char>(a[i - 1]), y = static_cast<unsigned char>(b[j - 1]);
            const int swap = x == y ? 0 : std::tolower(x) == std::tolower(y) ? 1 : 2;
            next[j] = std::min({row[j] + 2, next[j - 1] + 2, row[j - 1] + swap});
        }
        std::swap(row, next);
    }
    return row[b.size()];
}

std::string_view LastPart(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(dot + 1);
}

} // namespace

std::string NearestName(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string_view last = LastPart(name);
    const int allowed = 2 * std::clamp(static_cast<int>(last.size()) / 3, 1, 4);
    int best = allowed + 1;
    const std::string* chosen = nullptr;
    for (const std::string& c : candidates) {
        if (c == name) continue;
        // Dotted type names also by their own part: a slip there, or the right name in another
        // namespace (or given without one).
        const int d = std::min(HalfEdits(name, c), HalfEdits(last, LastPart(c)));
        if (d < best) {
            best = d;
            chosen = &c;
        }
    }
    return chosen ? *chosen : std::string();
}

std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates) {
    const std::string nearest = NearestName(name, candidates);
    return nearest.empty() ? std::string() : " (did you mean \"" + nearest + "\"?)";
}

} // namespace Platform
