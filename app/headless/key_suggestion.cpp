/*
 * Turns a word that is no key name into a hint for the error message. keySuggestion tries in order
 * a fixed table of names used elsewhere, the single-character case, and the nearest of the given
 * key names by edit distance; failing these it shows the word as quoted text. Names are compared
 * without regard to letter case, both sides being lowered first.
 */
#include "app/headless/key_suggestion.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace headless {

namespace {

// What the window and other tools call keys that scripts name otherwise.
constexpr std::array<std::pair<std::string_view, std::string_view>, 17> otherNames{{
    {"ctrl+z", "Undo"}, {"ctrl+y", "Redo"}, {"ctrl+shift+z", "Redo"}, {"return", "Enter"},
    {"escape", "Esc"}, {"pageup", "PgUp"}, {"page_up", "PgUp"}, {"prior", "PgUp"},
    {"pagedown", "PgDn"}, {"page_down", "PgDn"}, {"next", "PgDn"}, {"del", "Delete"},
    {"f12", "\"\xc3\x9f\" (F12 types it in the window)"}, {"space", "\" \""}, {"tab", "no key of the editor"},
    {"f11", "the window's own key: no key of the editor"}, {"backspace", "Backspace"},
}};

// The cast matters: std::tolower is undefined for a negative char, which a byte of UTF-8 can be.
std::string lower(std::string_view s) {
    std::string l(s);
    for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return l;
}

// Edits (insertions, deletions, changes, swaps of neighbours) from a to b.
std::size_t distance(const std::string& a, const std::string& b) {
    // d[i][j] is the cost of turning the first i bytes of a into the first j of b. The swap case
    // takes "pgpu" to "pgup" in 1 edit instead of 2.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

std::string quoted(std::string_view text) {
    std::string q = "\"";
    for (char c : text) {
        // These are the two characters a script's quoted text needs escaped, so the hint can be
        // copied into a script.
        if (c == '"' || c == '\\') q += '\\';
        q += c;
    }
    return q + "\"";
}

}  // namespace

std::string keySuggestion(std::string_view name, std::span<const std::string_view> names) {
    if (name.empty() || name.size() > 40) return "";
    // Control bytes are not repeated into a message.
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }))
        return "";
    // Continuation bytes (10xxxxxx) are skipped, so a two-byte UTF-8 letter counts as one
    // character.
    const auto characters = std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    const std::string l = lower(name);
    for (const auto& [other, meant] : otherNames)
        if (l == other) return " (" + std::string(meant) + ")";
    if (characters == 1) return " (letters are typed in quotes: " + quoted(name) + ")";
    // Close enough to be a slip of the fingers: a third of the name at most.
    std::string_view best;
    // One above the largest distance accepted, as the test below is strict: a name of 4 bytes
    // gives 2, so 1 edit passes; 9 bytes give 4, so 3 pass. On a tie the earlier name stays.
    std::size_t bestDistance = std::max<std::size_t>(1, name.size() / 3) + 1;
    for (std::string_view n : names) {
        const std::size_t d = distance(l, lower(n));
        if (d < bestDistance) best = n, bestDistance = d;
    }
    if (!best.empty()) return " (did you mean " + std::string(best) + "?)";
    return " (text is typed in quotes: " + quoted(name) + ")";
}

}  // namespace headless
