#pragma once
// The icon's files as a desktop's hicolor theme holds them.
#include <string>

namespace icon {

// The picture as SVG: one square unit a pixel, drawn crisp at any size.
std::string svgText();

// Writes <size>x<size>/apps/NAME.png for every PNG size and
// scalable/apps/NAME.svg under dir; gives what could not be written, or
// nothing.
std::string writeIconTheme(const std::string& dir, const std::string& name);

}  // namespace icon
