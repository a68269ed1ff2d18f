#pragma once
// "Did you mean": the known name closest to a misspelt one, for messages about content.

#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The candidate nearest to `name` by edits (case counts as half an edit), when it is close enough
// to be a slip: at most a third of the name's letters differ (at least one, at most four). For
// dotted type names ("QRN.KX.Actions.Wait") the last part is compared too. Empty when none is.
std::string NearestName(std::string_view name, const std::vector<std::string>& candidates);

// " (did you mean \"X\"?)" for the nearest candidate, else empty: appended to a message.
std::string DidYouMean(std::string_view name, const std::vector<std::string>& candidates);

} // namespace Platform
