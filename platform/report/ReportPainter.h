#pragma once

#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include "platform/report/ReportJob.h"
#include "platform/report/ReportLayout.h"

class QPainter;
class QPagedPaintDevice;

namespace platform::report {

// Names and values as a job defined them, in the order of their first definition.

// One thing a job handed over for printing, in order.
struct ReportItem {
    enum class Kind { PageFrame, Row, BeginGroup, GroupLine, GroupHeader };
    Kind kind = Kind::Row;
    ReportValues values;  // a page frame's variables or a row's fields
    std::string text;     // a group's title
};

// Paints a job's items in a layout onto a printer and breaks the pages itself: a row that does not
// fit below the rows already on the page goes to a new page that repeats the header, the employee
// block and the captions; a page frame without rows before the next frame is left out; a page frame
// with rows starts a new page. Lives for one paint.
class ReportPainter {
public:
    ReportPainter(const ReportLayout& layout, const std::vector<ReportItem>& items);

    // The paper and margins the layout asks for.
    static QPageLayout pageLayout(const ReportLayout& layout);

    // Paints every page with a painter active on the device, which is set up with pageLayout();
    // false when the device could not give a new page, or when a page in the layout's real fonts
    // cannot hold what every page repeats and one row (then nothing is painted, and error() says so).
    bool paint(QPainter& painter, QPagedPaintDevice& device);
    // Why the layout could not be painted, in the words of the layout reader; empty when it could.
    const std::string& error() const { return error_; }

    // True when the items hold a row, so that painting them makes at least one page.
    static bool hasRows(const std::vector<ReportItem>& items);

private:
    void paintItem(const ReportItem& item);
    void openPage();
    void closePage();
    void newPage();
    bool fits(double height) const;

    void drawLines(const std::vector<TextLine>& lines);
    double linesHeight(const std::vector<TextLine>& lines) const;
    void drawCaptions();
    double captionsHeight() const;
    void drawRow(const ReportValues& fields);
    double rowHeight() const;
    void drawGroupTitle(const std::string& text);
    void drawRule(double thicknessMm);
    void drawCell(const QRectF& box, const QFont& font, Alignment align, const std::string& text);

    void layOutColumns();
    QFont font(const FontStyle& style) const;
    QFont boldFont() const;
    double height(const QFont& font) const;
    double mm(double millimetres) const { return millimetres * dpi_ / 25.4; }
    std::string substitute(const TextLine& line) const;

    struct Metrics {
        QFont font;
        QFontMetricsF metrics;
        // Widths of texts already measured in the font. Measuring lays a text out just as
        // painting it does again, and a report repeats its captions, labels and many amounts on
        // every page.
        mutable QHash<QString, qreal> widths;
    };
    const Metrics& metrics(const QFont& font) const;
    static qreal width(const Metrics& m, const QString& text);

    const ReportLayout& layout_;
    const std::vector<ReportItem>& items_;
    QPainter* painter_ = nullptr;
    QPagedPaintDevice* device_ = nullptr;
    double dpi_ = 72;
    QRectF area_;
    std::vector<QRectF> columns_;  // x and width of each column; y and height set per use
    double footerHeight_ = 0;
    const ReportValues* frame_ = nullptr;
    int page_ = 0;
    bool pageOpen_ = false;
    bool tableEmpty_ = true;  // nothing below the page's first captions yet
    double y_ = 0;
    bool ok_ = true;
    std::string error_;
    // Fonts and their metrics as first asked for: a report asks for the same few on every cell.
    mutable std::vector<std::tuple<bool, double, QFont>> fonts_;
    mutable std::vector<std::unique_ptr<Metrics>> metrics_;
};

}  // namespace platform::report
