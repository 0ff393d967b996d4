#include "doc_reader/ui/QZImageStrip.h"

#include <QImage>
#include <QPixmap>

namespace {

constexpr int kImageWidth = 16;
constexpr QRgb kTransparentColour = 0xFF00FF;

}  // namespace

std::optional<std::vector<QIcon>> LoadImageStrip(int bitmapId) {
    QImage strip(QStringLiteral(":/lumarex/bitmaps/%1.bmp").arg(bitmapId));
    if (strip.isNull()) return std::nullopt;
    strip = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < strip.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
        for (int x = 0; x < strip.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == kTransparentColour) line[x] = qRgba(0, 0, 0, 0);
        }
    }
    std::vector<QIcon> images;
    for (int x = 0; x + kImageWidth <= strip.width(); x += kImageWidth) {
        images.emplace_back(QPixmap::fromImage(strip.copy(x, 0, kImageWidth, strip.height())));
    }
    return images;
}
