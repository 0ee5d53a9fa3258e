// json: the level as JSON on standard output.
#include "app/vexolevel/level_input.h"
#include "app/vexolevel/level_json.h"
#include "app/vexolevel/standard_streams.h"
#include "app/vexolevel/verbs.h"

namespace vexolevel {

namespace {

// The level passes through the global model: loadLevel fills it and levelJsonTextNow reads it
// back, so the order is fixed.
int json(const Args& args) {
    if (args.size() != 1 || isOption(args[0])) return usageError(jsonVerb);
    // The message is already on stderr, so the status goes on unchanged: usage when the file
    // cannot be opened, problem when the reader refuses its contents.
    if (const int s = loadLevel(args[0]); s != status::ok) return s;
    // The whole text is built in memory before writeOutput gets it, so a level that fails to load
    // puts no JSON on standard output.
    return writeOutput(standardStream, levelJsonTextNow()) ? status::ok : status::problem;
}

}  // namespace

const Verb jsonVerb{
    "json",
    "usage: vexolevel json LEVEL.dat\n"
    "Prints the level as the editor reads it (LEVEL.dat \"-\": from standard\n"
    "input) as JSON, described by the schema level.schema.json:\n"
    "  {\"$schema\": \"level.schema.json\", \"extraHeader\": 0,\n"
    "   \"boxes\": [{\"kind\": 3, \"x1\": 300, \"y1\": 200, \"x2\": 340, \"y2\": 210, \"time\": 3,\n"
    "              \"auxX\": 500, \"auxY\": 200, \"speed\": 100}, ...],\n"
    "   \"points\": [{\"kind\": 4, \"x\": 320, \"y\": 240, \"radius\": 10, \"jForce\": 20}, ...]}\n"
    "Every box has kind, x1, y1, x2, y2, time; kind 3 adds auxX, auxY, speed and\n"
    "kind 5 auxX, auxY, tag (boxes 1 to 100 only). Every point has kind, x, y;\n"
    "kind 4 adds radius and jForce (points 1 to 100 only). Numbers are single\n"
    "precision, each in the shortest text that reads back to the same value.\n",
    json,
};

}  // namespace vexolevel
