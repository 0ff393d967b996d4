#pragma once

#include <QIcon>

#include <optional>
#include <vector>

// The images of a bitmap strip of the reader (bitmaps 153 to 155): one image every 16 pixels,
// magenta (0xFF00FF) transparent. None when the program holds no such bitmap.
std::optional<std::vector<QIcon>> LoadImageStrip(int bitmapId);
