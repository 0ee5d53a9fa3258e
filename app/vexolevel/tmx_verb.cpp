// tmx: the level as a Tiled map.
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/level_tmx.h"
#include "app/vexolevel/standard_streams.h"
#include "app/vexolevel/verbs.h"

namespace vexolevel {

namespace {

int tmx(const Args& args) {
    // A lone "-" is no option, so it passes here as a standard stream in either place.
    if (args.size() != 2 || isOption(args[0]) || isOption(args[1])) return usageError(tmxVerb);
    // levelTmxText reads the shared level, so the load must come first. When it fails, its status
    // is passed on and no output is written.
    if (const int s = loadLevel(args[0]); s != status::ok) return s;
    return writeOutput(args[1], levelTmxText()) ? status::ok : status::problem;
}

}  // namespace

// The extern declaration in verbs.h gives this constant external linkage, which the table of verbs
// in main needs.
const Verb tmxVerb{
    "tmx",
    "usage: vexolevel tmx LEVEL.dat OUT.tmx\n"
    "Writes the level as a Tiled map (TMX): 64 x 48 tiles of 10 pixels, a black\n"
    "background, and one object layer per box kind and per point kind, named\n"
    "after the kind and in its colour, each object in the shape the editor\n"
    "draws; kinds that nothing draws are in two hidden layers. Every field of\n"
    "every object is a float property, extraHeader a property of the map.\n"
    "vexolevel dat OUT.tmx LEVEL.dat reads it back, also after an edit in Tiled.\n"
    "\"-\" reads the level from standard input, or writes the map to standard output.\n",
    tmx,
};

}  // namespace vexolevel
