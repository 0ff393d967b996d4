/*
 * Paints a job's list of report items page by page through a QPainter, in the fonts, columns and
 * blocks the layout gives. paint() measures first, refuses a page too low for one row, then walks
 * the items frame by frame. paintItem() decides for each item whether it still fits; openPage()
 * and closePage() put header, captions and footer around the rows. The drawing methods share y_,
 * the next free position from the top of the page, and move it down by what they drew. The
 * measuring methods must give the same heights, because the page breaks rest on them.
 */
#include "platform/report/ReportPainter.h"

#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPagedPaintDevice>

#include <algorithm>

namespace platform::report {
namespace {

// Taken off both sides of a cell: a 25 mm column leaves 23.4 mm for its text.
constexpr double kCellPaddingMm = 0.8;
// Widths kept per font, at most.
constexpr qsizetype kMeasuredTexts = 1 << 16;

// Stands in for a missing page frame, so that frame_ always points at a list and substitute()
// needs no null check.
const ReportValues kNoValues;

QString text(const std::string& utf8) { return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())); }

// The first entry wins when a name occurs twice; an unknown name gives an empty text, which
// drawCell() leaves blank.
std::string valueOf(const ReportValues& values, const std::string& name) {
    const auto found = std::find_if(values.begin(), values.end(), [&name](const auto& v) { return v.first == name; });
    return found == values.end() ? std::string() : found->second;
}

Qt::Alignment qtAlignment(Alignment align) {
    switch (align) {
        case Alignment::Right: return Qt::AlignRight | Qt::AlignVCenter;
        case Alignment::Center: return Qt::AlignHCenter | Qt::AlignVCenter;
        case Alignment::Left: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

QPageSize::PageSizeId pageSizeId(PageSize size) {
    switch (size) {
        case PageSize::A5: return QPageSize::A5;
        case PageSize::Letter: return QPageSize::Letter;
        case PageSize::A4: break;
    }
    return QPageSize::A4;
}

// An empty text counts as blank too, so a group without a text gets its gap but no title.
bool isBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

}  // namespace

ReportPainter::ReportPainter(const ReportLayout& layout, const std::vector<ReportItem>& items)
    : layout_(layout), items_(items), frame_(&kNoValues) {}

bool ReportPainter::hasRows(const std::vector<ReportItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const ReportItem& i) { return i.kind == ReportItem::Kind::Row; });
}

QPageLayout ReportPainter::pageLayout(const ReportLayout& layout) {
    const PageLayout& page = layout.page;
    // QMarginsF takes left, top, right, bottom, which is not the order of the fields in
    // PageLayout.
    return QPageLayout(
        QPageSize(pageSizeId(page.size)),
        page.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
        QMarginsF(page.marginLeftMm, page.marginTopMm, page.marginRightMm, page.marginBottomMm), QPageLayout::Millimeter);
}

// The painter must already be active on the device, as the first page is drawn without asking for
// a new one. Returns false when a page is too low, with the reason in error_, or when the device
// refuses a new page.
bool ReportPainter::paint(QPainter& painter, QPagedPaintDevice& device) {
    painter_ = &painter;
    device_ = &device;
    dpi_ = device.logicalDpiY();
    // The printer may have clamped the margins: paint in what it actually gives.
    area_ = QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiX()).size());
    painter.setPen(Qt::black);
    layOutColumns();
    footerHeight_ = layout_.footer.empty() ? 0 : linesHeight(layout_.footer) + mm(kBlockGapMm);
    // The reader could only estimate the lines; a font taller than its estimate would give pages
    // with the header and no row, one after another.
    double repeated = linesHeight(layout_.header);
    // These gaps mirror openPage(): header and employee block together take two, one of them alone
    // takes one, neither takes none. A change there has to be made here as well.
    if (!layout_.employee.empty() && !layout_.header.empty()) repeated += mm(kBlockGapMm);
    repeated += linesHeight(layout_.employee);
    if (!layout_.header.empty() || !layout_.employee.empty()) repeated += mm(kBlockGapMm);
    const double needed = repeated + captionsHeight() + rowHeight() + footerHeight_;
    // The tiny tolerance keeps rounding in the sums from rejecting a page that is filled exactly.
    if (needed > area_.height() + 1e-6) {
        error_ = PageHeightError(needed * 25.4 / dpi_, area_.height() * 25.4 / dpi_);
        painter_ = nullptr;
        return false;
    }

    // Each pass takes one frame with the items up to the next frame. For frame, row, row, frame,
    // frame, row, i goes 0, 3, 4, 6, and the frame at 3 is skipped as it has no rows. Items before
    // the first frame print with no variables.
    for (std::size_t i = 0; i < items_.size() && ok_;) {
        const ReportValues* variables = &kNoValues;
        std::size_t start = i;
        if (items_[i].kind == ReportItem::Kind::PageFrame) variables = &items_[start++].values;
        std::size_t end = start;
        bool rows = false;
        for (; end < items_.size() && items_[end].kind != ReportItem::Kind::PageFrame; ++end) {
            rows = rows || items_[end].kind == ReportItem::Kind::Row;
        }
        // A frame without rows draws nothing, its group marks included.
        if (rows) {
            // The old page's footer still needs the old frame's variables, so it must be drawn
            // before frame_ changes.
            if (pageOpen_) closePage();
            frame_ = variables;
            for (std::size_t j = start; j < end && ok_; ++j) paintItem(items_[j]);
        }
        i = end;
    }
    if (pageOpen_) closePage();
    painter_ = nullptr;
    return ok_;
}

void ReportPainter::paintItem(const ReportItem& item) {
    if (!pageOpen_) openPage();
    switch (item.kind) {
        case ReportItem::Kind::Row: {
            const double h = rowHeight();
            // A row taller than an empty page still prints, cut off, rather than never.
            if (!fits(h) && !tableEmpty_) newPage();
            drawRow(item.values);
            break;
        }
        case ReportItem::Kind::BeginGroup: {
            const bool titled = !isBlank(item.text);
            const double title = titled ? height(boldFont()) : 0;
            // Keeps the title with its first row; a fresh page needs no gap.
            if (!tableEmpty_ && !fits(mm(layout_.groups.beginGapMm) + title + rowHeight())) newPage();
            // Tested again because newPage() may just have set tableEmpty_.
            if (!tableEmpty_) y_ += mm(layout_.groups.beginGapMm);
            if (titled) drawGroupTitle(item.text);
            break;
        }
        case ReportItem::Kind::GroupLine: {
            // tableEmpty_ stays as it is here: a rule alone at the top of a page doesn't count as
            // content, so a group header right after it still prints no second captions.
            const double h = mm(layout_.groups.ruleThicknessMm) + mm(kRowPaddingMm);
            // At the foot of a page the page break separates as well as a rule would.
            if (fits(h)) {
                drawRule(layout_.groups.ruleThicknessMm);
                y_ += mm(kRowPaddingMm);
            }
            break;
        }
        case ReportItem::Kind::GroupHeader: {
            // A fresh page shows the captions already.
            if (tableEmpty_) break;
            const double gap = mm(layout_.groups.headerGapMm);
            // Captions need at least one row below them. If that doesn't fit, the new page brings
            // its own captions, so none are drawn here.
            if (!fits(gap + captionsHeight() + rowHeight())) {
                newPage();
                break;
            }
            y_ += gap;
            drawCaptions();
            break;
        }
        case ReportItem::Kind::PageFrame: break;
    }
}

void ReportPainter::openPage() {
    // A started painter is already on its first page, so only later ones are requested. After a
    // failure the current item is still finished; the loops in paint() stop before the next one.
    if (page_ > 0 && !device_->newPage()) ok_ = false;
    // Counted before the header is drawn, which may show the page number. The count runs on across
    // frames.
    ++page_;
    pageOpen_ = true;
    y_ = 0;
    drawLines(layout_.header);
    if (!layout_.employee.empty()) {
        if (!layout_.header.empty()) y_ += mm(kBlockGapMm);
        drawLines(layout_.employee);
    }
    if (!layout_.header.empty() || !layout_.employee.empty()) y_ += mm(kBlockGapMm);
    drawCaptions();
    tableEmpty_ = true;
}

// Places the footer from the bottom edge up, wherever the rows ended.
void ReportPainter::closePage() {
    y_ = area_.height() - linesHeight(layout_.footer);
    drawLines(layout_.footer);
    pageOpen_ = false;
}

void ReportPainter::newPage() {
    closePage();
    openPage();
}

// footerHeight_ includes the gap above the footer, so content that just fits still keeps its
// distance.
bool ReportPainter::fits(double h) const { return y_ + h <= area_.height() - footerHeight_; }

// A line whose variables are all empty still takes its height, which lets linesHeight() work
// without the texts.
void ReportPainter::drawLines(const std::vector<TextLine>& lines) {
    for (const TextLine& line : lines) {
        const QFont f = font(line.font);
        const double h = height(f);
        drawCell(QRectF(0, y_, area_.width(), h), f, line.align, substitute(line));
        y_ += h;
    }
}

double ReportPainter::linesHeight(const std::vector<TextLine>& lines) const {
    double total = 0;
    for (const TextLine& line : lines) total += height(font(line.font));
    return total;
}

// Captions use the page's font size in bold and take only the alignment from their column. The
// height used here must match captionsHeight().
void ReportPainter::drawCaptions() {
    const QFont f = boldFont();
    const double h = height(f) + mm(kRowPaddingMm);
    for (std::size_t c = 0; c < layout_.columns.size(); ++c) {
        const TableColumn& column = layout_.columns[c];
        drawCell(QRectF(columns_[c].x(), y_, columns_[c].width(), h), f, column.align, column.caption);
    }
    y_ += h;
    drawRule(kCaptionRuleMm);
}

double ReportPainter::captionsHeight() const { return height(boldFont()) + mm(kRowPaddingMm) + mm(kCaptionRuleMm); }

void ReportPainter::drawRow(const ReportValues& fields) {
    const double h = rowHeight();
    for (std::size_t c = 0; c < layout_.columns.size(); ++c) {
        const TableColumn& column = layout_.columns[c];
        drawCell(QRectF(columns_[c].x(), y_, columns_[c].width(), h), font(column.font), column.align,
                 valueOf(fields, column.field));
    }
    y_ += h;
    tableEmpty_ = false;
}

// The tallest column font sets the height, whatever the row contains, since a cell is one line and
// never wraps. With columns in 9 and 8 points, the 9 point font decides.
double ReportPainter::rowHeight() const {
    double h = 0;
    for (const TableColumn& column : layout_.columns) h = std::max(h, height(font(column.font)));
    return h + mm(kRowPaddingMm);
}

void ReportPainter::drawGroupTitle(const std::string& title) {
    const QFont f = boldFont();
    const double h = height(f);
    drawCell(QRectF(0, y_, area_.width(), h), f, Alignment::Left, title);
    y_ += h;
    tableEmpty_ = false;
}

// A line is drawn centred on its coordinate, hence the half thickness: a rule 4 units thick at y_
// 100 is drawn at 102 and covers 100 to 104.
void ReportPainter::drawRule(double thicknessMm) {
    const double t = mm(thicknessMm);
    painter_->setPen(QPen(Qt::black, t));
    painter_->drawLine(QPointF(0, y_ + t / 2), QPointF(area_.width(), y_ + t / 2));
    y_ += t;
}

// A cell no wider than its padding prints nothing, which covers relative columns left without
// room.
void ReportPainter::drawCell(const QRectF& box, const QFont& f, Alignment align, const std::string& value) {
    const QRectF inner = box.adjusted(mm(kCellPaddingMm), 0, -mm(kCellPaddingMm), 0);
    if (inner.width() <= 0 || value.empty()) return;
    const Metrics& m = metrics(f);
    if (painter_->font() != f) painter_->setFont(f);
    // The text is cut to the cell's width, and a cell is as tall as its font: no clipping needed,
    // which keeps each cell one text operation in the output.
    const QString shown = text(value);
    painter_->drawText(inner, qtAlignment(align),
                       width(m, shown) <= inner.width() ? shown : m.metrics.elidedText(shown, Qt::ElideRight, inner.width()));
}

// Widths are kept per font, because each Metrics entry has its own table.
qreal ReportPainter::width(const Metrics& m, const QString& text) {
    if (const auto known = m.widths.constFind(text); known != m.widths.cend()) return *known;
    const qreal measured = m.metrics.horizontalAdvance(text);
    // Texts met once (names, page numbers) would only fill the table on a long job; those that
    // repeat come early, on the first pages.
    if (m.widths.size() < kMeasuredTexts) m.widths.insert(text, measured);
    return measured;
}

// Entries are held by pointer so that a returned reference stays valid when the vector grows.
// Metrics are taken for device_, so paint() must have set it before anything is measured.
const ReportPainter::Metrics& ReportPainter::metrics(const QFont& f) const {
    for (const auto& known : metrics_) {
        if (known->font == f) return *known;
    }
    metrics_.push_back(std::make_unique<Metrics>(Metrics{f, QFontMetricsF(f, device_), {}}));
    return *metrics_.back();
}

void ReportPainter::layOutColumns() {
    double fixed = 0;
    double shares = 0;
    for (const TableColumn& column : layout_.columns) (column.width.relative ? shares : fixed) += column.width.value;
    // Millimetre columns are served first and relative ones split the rest. On 267 mm with 18 and
    // 25 mm fixed, 224 mm remain, and "1*" and "2*" get about 74.7 and 149.3. When nothing
    // remains, relative columns get width 0.
    const double room = std::max(0.0, area_.width() - mm(fixed));
    columns_.clear();
    double x = 0;
    for (const TableColumn& column : layout_.columns) {
        const double w = column.width.relative ? (shares > 0 ? room * column.width.value / shares : 0) : mm(column.width.value);
        columns_.emplace_back(x, 0, w, 0);
        x += w;
    }
}

// Built fonts are reused. Comparing sizes exactly is enough, since they come unchanged from the
// layout.
QFont ReportPainter::font(const FontStyle& style) const {
    const double size = style.pointSize > 0 ? style.pointSize : layout_.page.fontPointSize;
    for (const auto& [bold, points, known] : fonts_) {
        if (bold == style.bold && points == size) return known;
    }
    // fontconfig puts Liberation Sans in Arial's place.
    QFont f(text(layout_.page.fontFamily));
    f.setPointSizeF(size);
    f.setBold(style.bold);
    fonts_.emplace_back(style.bold, size, f);
    return f;
}

QFont ReportPainter::boldFont() const { return font(FontStyle{true, 0}); }

double ReportPainter::height(const QFont& f) const { return metrics(f).metrics.height(); }

// The page number is tested first, so a job variable of the same name is never used.
std::string ReportPainter::substitute(const TextLine& line) const {
    std::string result;
    for (const TextPart& part : line.parts) {
        if (!part.isVariable) {
            result += part.text;
        } else if (part.text == kPageNumberVariable) {
            result += std::to_string(page_);
        } else {
            result += valueOf(*frame_, part.text);
        }
    }
    return result;
}

}  // namespace platform::report
