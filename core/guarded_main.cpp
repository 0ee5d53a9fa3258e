#include "core/guarded_main.h"

#include <cstdio>
#include <exception>

namespace core {

int runGuarded(const char* program, const std::function<int()>& body) {
    // stdio, not iostreams: after bad_alloc this must not need memory.
    try {
        return body();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: unexpected failure: %s\n", program, e.what());
    } catch (...) {
        std::fprintf(stderr, "%s: unexpected failure\n", program);
    }
    return 1;
}

}  // namespace core
