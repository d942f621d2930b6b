/*
 * Gathers problem messages under fixed limits, renders them as one text, and builds the endings
 * that help correct a mistyped name. Add feeds a capped list and an uncapped counter, and Text
 * combines the two. Suggest is independent of the list: it compares a word with the known names
 * through EditDistance and returns a fragment to append to a message.
 */
#include "engine/scene/ErrorList.h"

#include "engine/core/JsonText.h"

#include <algorithm>
#include <cctype>

namespace engine {

void ErrorList::Add(std::string message) {
    // Counted before the MaxKept test, so Count() and Full() also see the messages that are
    // dropped.
    ++count_;
    if (messages_.size() >= MaxKept)
        return;
    if (message.size() > MaxLineChars)
        message = Shortened(message, MaxLineChars);
    messages_.push_back(ValidUtf8(message));
}

std::string ErrorList::Text() const {
    std::string out;
    const std::size_t shown = std::min(messages_.size(), MaxShown);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i)
            out += '\n';
        out += messages_[i];
    }
    // Measured against count_, not messages_.size(): with 1500 problems added, 1000 are kept, 40
    // shown and 1460 reported as more.
    if (count_ > shown)
        out += "\n(and " + std::to_string(count_ - shown) + " more problems)";
    return out;
}

namespace {

// Names compared at most for one suggestion; enough for any real list of types or ids.
constexpr std::size_t MaxCandidates = 5000;

// Case-insensitive count of single-letter insertions, removals and replacements, keeping one table
// row instead of the whole table.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saved before the cell is overwritten, because the next column needs this value as
            // its diagonal.
            const std::size_t up = row[j];
            const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                              std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

} // namespace

std::string Suggest(std::string_view word, const std::vector<std::string>& known) {
    if (known.empty())
        return {};
    // Close enough to be a typo: a third of the word, at least two letters.
    const std::size_t allowed = std::max<std::size_t>(2, word.size() / 3);
    const std::string* best = nullptr;
    std::size_t bestDistance = 0;
    if (word.size() <= MaxSuggestedWord) {
        std::size_t compared = 0;
        for (const auto& k : known) {
            // The distance is at least the difference in length; a long name is no typo of a short one.
            const std::size_t gap = k.size() > word.size() ? k.size() - word.size() : word.size() - k.size();
            if (gap > allowed || k.size() > MaxSuggestedWord + allowed)
                continue;
            // Counts only the names that passed the length test above.
            if (++compared > MaxCandidates)
                break;
            const std::size_t d = EditDistance(word, k);
            // Strictly less, so the earliest of equally close names wins.
            if (!best || d < bestDistance) {
                best = &k;
                bestDistance = d;
            }
        }
    }
    if (best && bestDistance <= allowed)
        return "; did you mean " + Quote(*best) + "?";
    if (known.size() > 12)
        return {};
    std::vector<std::string> sorted = known;
    std::sort(sorted.begin(), sorted.end());
    std::string list;
    for (const auto& k : sorted)
        list += (list.empty() ? "" : ", ") + Shortened(k);
    return "; known: " + list;
}

std::string Quote(std::string_view text) {
    return QuoteText(text);
}

} // namespace engine
