/*
 * Puts the shared words for a number before "error N" in brackets, or gives "error N" alone.
 */
#include "app/vexolevel/error_text.h"

#include "app/shared/failure_words.h"

namespace vexolevel {

std::string errorText(int number) {
    const std::string n = "error " + std::to_string(number);
    if (auto words = shared::failureWords(number)) return std::string(*words) + " (" + n + ")";
    return n;
}

}  // namespace vexolevel
