// Linked into every Windows program: the standard streams carry bytes as
// they are, so page text, JSON and level bytes get no CR before each LF and
// lose none on the way in.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <initializer_list>

namespace {

[[maybe_unused]] const bool binaryStreams = [] {
    for (std::FILE* f : {stdin, stdout, stderr}) ::_setmode(::_fileno(f), _O_BINARY);
    return true;
}();

}  // namespace
