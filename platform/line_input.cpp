/*
 * Asks a question at the text position and collects the reply key by key, echoing and erasing as
 * it goes. The unfinished line lives in one shared string, so answerSoFar judges it by the same
 * rule that Enter applies. A line the rule refuses is dropped and the question is put again.
 */
#include "platform/line_input.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "platform/page.h"
#include "platform/text_grid.h"

namespace platform {

namespace {

// Moves back over the last echoed character and blanks it.
void eraseBack() {
    int row = page.textRow, col = page.textCol;
    if (col > 1) {
        --col;
    } else if (row > 1) {
        // From column 1 the last character sits at the end of the row above.
        --row;
        col = textColumns;
    } else {
        return;
    }
    locate(std::min(row, textRows), col);
    printText(" ", false);
    locate(row, col);
}

std::string trimBlanks(const std::string& s) {
    auto first = s.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The answer of a typed line, or none when it must be typed again.
std::optional<std::string> answerOf(const std::string& line) {
    std::string t = trimBlanks(line);
    if (!t.empty() && t.front() == '"') {
        // A closed quote keeps commas and blanks: "a, b" gives a, b. Only blanks may follow it, so
        // "a" b is refused; without a closing quote the rest of the line counts.
        auto close = t.find('"', 1);
        if (close == std::string::npos) return t.substr(1);
        if (!trimBlanks(t.substr(close + 1)).empty()) return std::nullopt;
        return t.substr(1, close - 1);
    }
    // Outside quotes a comma refuses the line; an empty line passes as an empty answer.
    if (t.find(',') != std::string::npos) return std::nullopt;
    return t;
}

std::string typedLine;  // of the question being asked

}  // namespace

std::optional<std::string> answerSoFar() { return answerOf(typedLine); }

std::optional<std::string> inputText(const std::string& prompt) {
    for (;;) {
        printText(prompt + "? ", false);
        std::string& line = typedLine;
        line.clear();
        for (;;) {
            std::string k = readKey();
            if (k == key::enter) break;
            if (k == key::escape) return std::nullopt;
            if (k == key::backspace) {
                // Keeps backspace from eating into the prompt.
                if (!line.empty()) {
                    line.pop_back();
                    eraseBack();
                }
            } else if (k.size() == 1 && static_cast<unsigned char>(k[0]) >= 32 && k[0] != 127) {
                line += k;
                printText(k, false);
            }
        }
        printText("", true);
        const std::optional<std::string> answer = answerOf(line);
        line.clear();
        if (answer) return *answer;
        printText("Korrigieren Sie die Eingabe", true);
    }
}

}  // namespace platform
