#pragma once

// A printer and a paint device that record the texts drawn on them (with the box each text takes
// and the clip it was drawn in) instead of putting ink anywhere, and a print target that hands out
// the printer: for tests that look at what a grid or a report draws without reading a PDF back.

#include <QFontMetricsF>
#include <QMap>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintEngine>
#include <QPrinter>
#include <QRegion>
#include <QTextItem>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PrintTarget.h"

namespace platform::testing {

struct DrawnText {
    int page = 0;
    QString text;
    QFont font;
    QRectF box;   // where the text's advance and height lie, in device pixels
    QRectF clip;  // what the painter's clip let through, in device pixels (the page when unclipped)
    // On screen: the part of the widget drawn that is on view, in device pixels; a text running on
    // past it is out of view until the clerk scrolls, not cut. Null on paper.
    QRectF onView;
};

class RecordingPaintEngine : public QPaintEngine {
public:
    RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* device) override {
        device_ = device;
        painting = true;
        return true;
    }
    bool end() override {
        painting = false;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform toDevice = painter()->combinedTransform();
        const QFontMetricsF metrics(item.font(), device_);
        const QRectF box(p.x(), p.y() - metrics.ascent(), item.width(), metrics.ascent() + metrics.descent());
        DrawnText drawn;
        drawn.page = page;
        drawn.text = item.text();
        drawn.font = item.font();
        drawn.box = toDevice.mapRect(box);
        drawn.clip = painter()->hasClipping() ? toDevice.mapRect(painter()->clipBoundingRect())
                                              : QRectF(0, 0, device_->width(), device_->height());
        // A widget rendered with its children is drawn one widget at a time, each limited to its
        // own area on view (a scrolling view's viewport).
        if (!systemClip().isEmpty()) drawn.onView = QRectF(systemClip().boundingRect());
        texts.push_back(drawn);
    }

    int page = 1;
    bool painting = false;  // between begin and end: a printer is active then, and only then gives new pages
    std::vector<DrawnText> texts;

private:
    QPaintDevice* device_ = nullptr;
};

// A screen-like device (96 dots per inch) for QWidget::render().
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}
    ~RecordingDevice() override {
        if (paintingActive()) qWarning("RecordingDevice destroyed while painted on");
    }
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnText>& texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        default: return 0;
        }
    }

private:
    QSize size_;
    mutable RecordingPaintEngine engine_;
};

// The printer side: page layout, resolution and new pages.
class RecordingPrintEngine : public QPrintEngine {
public:
    explicit RecordingPrintEngine(RecordingPaintEngine& paint) : paint_(paint) {}

    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        switch (key) {
        case PPK_QPageLayout: layout_ = value.value<QPageLayout>(); break;
        case PPK_QPageSize: layout_.setPageSize(value.value<QPageSize>()); break;
        case PPK_QPageMargins: {
            const auto margins = value.value<QPair<QMarginsF, QPageLayout::Unit>>();
            layout_.setUnits(margins.second);
            layout_.setMargins(margins.first);
            break;
        }
        case PPK_Orientation: layout_.setOrientation(QPageLayout::Orientation(value.toInt())); break;
        default: properties_[key] = value; break;
        }
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        switch (key) {
        case PPK_QPageLayout: return QVariant::fromValue(layout_);
        case PPK_QPageSize: return QVariant::fromValue(layout_.pageSize());
        case PPK_QPageMargins: return QVariant::fromValue(qMakePair(layout_.margins(), layout_.units()));
        case PPK_Orientation: return int(layout_.orientation());
        case PPK_Resolution: return kDpi;
        case PPK_FullPage: return false;
        case PPK_PageRect: return layout_.paintRectPixels(kDpi);
        case PPK_PaperRect: return layout_.fullRectPixels(kDpi);
        default: return properties_.value(key);
        }
    }
    bool newPage() override {
        ++paint_.page;
        return true;
    }
    bool abort() override { return false; }
    int metric(QPaintDevice::PaintDeviceMetric m) const override {
        const QRect page = layout_.paintRectPixels(kDpi);
        switch (m) {
        case QPaintDevice::PdmWidth: return page.width();
        case QPaintDevice::PdmHeight: return page.height();
        case QPaintDevice::PdmWidthMM: return static_cast<int>(page.width() * 25.4 / kDpi);
        case QPaintDevice::PdmHeightMM: return static_cast<int>(page.height() * 25.4 / kDpi);
        case QPaintDevice::PdmDpiX: case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX: case QPaintDevice::PdmPhysicalDpiY: return kDpi;
        case QPaintDevice::PdmDevicePixelRatio: return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        case QPaintDevice::PdmDepth: return 32;
        case QPaintDevice::PdmNumColors: return 0x7fffffff;
        default: return 0;
        }
    }
    QPrinter::PrinterState printerState() const override { return paint_.painting ? QPrinter::Active : QPrinter::Idle; }

    static constexpr int kDpi = 600;

private:
    RecordingPaintEngine& paint_;
    QPageLayout layout_{QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter};
    QMap<PrintEnginePropertyKey, QVariant> properties_;
};

namespace detail {
// Built before the printer that paints with them and gone after it.
struct RecordingEngines {
    RecordingPaintEngine paint;
    RecordingPrintEngine print{paint};
};
}  // namespace detail

class RecordingPrinter : private detail::RecordingEngines, public QPrinter {
public:
    explicit RecordingPrinter(std::vector<DrawnText>& out) : out_(out) { setEngines(&print, &paint); }
    ~RecordingPrinter() override { out_.insert(out_.end(), paint.texts.begin(), paint.texts.end()); }

private:
    std::vector<DrawnText>& out_;
};

// While it lives, every print job draws on a recording printer; `texts` keeps what all of them drew.
class RecordingPrintTarget : public platform::ui::PrintTarget {
public:
    RecordingPrintTarget() : previous_(platform::ui::setPrintTarget(this)) {}
    ~RecordingPrintTarget() override { platform::ui::setPrintTarget(previous_); }
    RecordingPrintTarget(const RecordingPrintTarget&) = delete;
    RecordingPrintTarget& operator=(const RecordingPrintTarget&) = delete;

    std::unique_ptr<QPrinter> openPrinter(const std::string&) override {
        return std::make_unique<RecordingPrinter>(texts);
    }

    std::vector<DrawnText> texts;

private:
    platform::ui::PrintTarget* previous_;
};

// Whether a text running on past the edge of the view it is drawn in is cut (a view meant to show
// all it holds) or out of view until the clerk scrolls (a report larger than its window).
enum class PastTheView { Cut, Scrolls };

// What is wrong with the drawn texts, one line per fault: a text cut (some of its box outside every
// clip it was drawn in) or two texts over each other inside one clip. `tolerance`: device pixels.
inline std::vector<std::string> cutOrOverlappingTexts(const std::vector<DrawnText>& texts, double tolerance,
                                                      PastTheView past = PastTheView::Cut) {
    std::vector<std::string> faults;
    // One placement of a text draws the same box once for each cell it reaches, clipped to that cell.
    struct Placement {
        const DrawnText* first;
        std::vector<QRectF> clips;
    };
    std::vector<Placement> placements;
    for (const DrawnText& t : texts) {
        auto same = std::find_if(placements.begin(), placements.end(), [&](const Placement& p) {
            return p.first->page == t.page && p.first->text == t.text && p.first->box == t.box;
        });
        if (same == placements.end()) placements.push_back({&t, {t.clip}});
        else same->clips.push_back(t.clip);
    }
    for (const Placement& p : placements) {
        QRectF box = p.first->box;
        // Of a text running on past the edge of a scrolling view, what is on view.
        if (past == PastTheView::Scrolls && !p.first->onView.isNull()) {
            box.setLeft(std::max(box.left(), p.first->onView.left()));
            box.setRight(std::max(box.left(), std::min(box.right(), p.first->onView.right())));
        }
        std::vector<QRectF> clips = p.clips;
        std::sort(clips.begin(), clips.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        double reached = box.left();
        for (const QRectF& clip : clips) {
            if (clip.left() > reached + tolerance) break;
            reached = std::max(reached, clip.right());
        }
        // A text in a row too low for it loses its top or its bottom.
        const bool cutAcross = !p.first->text.trimmed().isEmpty() && std::any_of(clips.begin(), clips.end(), [&](const QRectF& clip) {
            return box.top() + tolerance < clip.top() || clip.bottom() + tolerance < box.bottom();
        });
        if (reached + tolerance < box.right() || cutAcross) {
            faults.push_back("cut: \"" + p.first->text.toStdString() + "\" on page " + std::to_string(p.first->page));
        }
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const DrawnText& a = texts[i];
            const DrawnText& b = texts[j];
            if (a.page != b.page || a.clip != b.clip || a.text.trimmed().isEmpty() || b.text.trimmed().isEmpty()) continue;
            if (a.text == b.text && a.box == b.box) continue;  // one text drawn twice, as overlapping panes do
            const QRectF shared = a.box.intersected(b.box).intersected(a.clip);
            if (shared.width() > tolerance && shared.height() > tolerance) {
                faults.push_back("over each other: \"" + a.text.toStdString() + "\" and \"" + b.text.toStdString() +
                                 "\" on page " + std::to_string(a.page));
            }
        }
    }
    return faults;
}

}  // namespace platform::testing
