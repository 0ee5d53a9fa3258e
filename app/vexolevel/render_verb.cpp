// render: the page the editor shows right after opening a level, as a PNG.
#include <charconv>

#include "app/shared/page_image.h"
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/verbs.h"
#include "core/startup.h"
#include "platform/page.h"

namespace vexolevel {

namespace {

// A whole number from 1 to maxScale, or 0.
int scaleOf(const std::string& text) {
    int n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars stops at the first character that is no digit, so the end test turns away 4x,
    // which would else pass as 4; an empty text fails through ec.
    if (ec != std::errc{} || end != text.data() + text.size() || n < 1 || n > shared::maxScale) return 0;
    return n;
}

// Options and files may come in any order; the arguments are sorted first, and nothing is loaded
// until exactly two files and a valid scale are known.
int render(const Args& args) {
    Args files;
    int scale = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--scale" && i + 1 < args.size()) {
            scale = scaleOf(args[++i]);
            if (scale == 0) {
                say("--scale takes a whole number from 1 to " + std::to_string(shared::maxScale) + ", not " + args[i]);
                return status::usage;
            }
        } else if (args[i].starts_with("-")) {
            // A --scale with no value after it also ends here, as does a lone -, so this verb
            // takes no standard streams.
            return usageError(renderVerb);
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2) return usageError(renderVerb);

    platform::resetPage();
    // A load that fails returns its own status, so no picture is written for it.
    if (const int s = loadLevel(files[0]); s != status::ok) return s;
    core::drawLevelPage();
    if (!shared::writePagePng(files[1], platform::page, scale)) {
        say(files[1] + ": cannot be written");
        return status::problem;
    }
    return status::ok;
}

}  // namespace

const Verb renderVerb{
    "render",
    "usage: vexolevel render LEVEL.dat OUT.png [--scale N]\n"
    "Draws the level as the editor shows it right after opening it (without the\n"
    "cursor) and writes the page as an indexed PNG with the 16 colours, every\n"
    "pixel N x N times (N from 1 to 16, default 1).\n",
    render,
};

}  // namespace vexolevel
