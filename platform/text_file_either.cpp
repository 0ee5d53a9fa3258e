/*
 * Wraps bytes as an input without a source, and gathers a whole file through moreInput.
 */
#include "platform/text_file.h"

#include <utility>

#include "platform/failure.h"

namespace platform {

InputFile inMemory(std::string bytes) {
    InputFile f;
    f.bytes = std::move(bytes);
    return f;
}

std::string readSmallFile(const std::string& path, std::size_t maxBytes, Links links) {
    InputFile f = openForReading(path, links);
    std::string all;
    while (moreInput(f)) {
        if (all.empty() && f.pos == 0) all.swap(f.bytes);  // most files are one block
        else all.append(f.bytes, f.pos);
        // Marks the block as taken (0 after the swap), so moreInput reads the next.
        f.pos = f.bytes.size();
        // Exactly maxBytes still passes.
        if (all.size() > maxBytes) throw Failure(err::pathFileAccess);
    }
    return all;
}

}  // namespace platform
