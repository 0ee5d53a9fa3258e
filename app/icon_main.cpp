// vexoedit-icon: writes the editor's icon into a hicolor theme folder, for
// the build to install.
#include <iostream>
#include <string>

#include "app/icon/icon_files.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: vexoedit-icon DIR NAME\n";
        return 2;
    }
    const std::string failed = icon::writeIconTheme(argv[1], argv[2]);
    if (failed.empty()) return 0;
    std::cerr << "vexoedit-icon: cannot write " << failed << '\n';
    return 1;
}
