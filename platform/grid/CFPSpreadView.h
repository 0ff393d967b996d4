#pragma once

#include <QFont>
#include <QWidget>

#include <array>
#include <string>

#include "platform/grid/CFPSpreadBaseWnd.h"
#include "platform/grid/GridPrintFormat.h"

// The base of every grid view (the report tabs): it holds one grid window as its only child, keeps
// it filling the view, and owns the eight fonts that the derived views lay their grids out with.
// The tab view creates a view, calls OnInitialUpdate once, and hands it the main window's commands
// while it is the current tab; the view lives as long as its tab.

class CFPSpreadView : public QWidget {
    Q_OBJECT
public:
    // The fonts, in the order the views number them: "ARIAL" by cell height in pixels (ascent plus
    // descent, as the Windows layouts give it), then the "SYSTEM" font at its own size.
    enum ViewFont { Arial10, Arial12, Arial14, Arial14Bold, Arial20Bold, Arial24Bold, System, SystemBold };

    explicit CFPSpreadView(QWidget* parent = nullptr);

    CFPSpreadBaseWnd& grid() { return *grid_; }
    const CFPSpreadBaseWnd& grid() const { return *grid_; }
    const QFont& viewFont(ViewFont font) const { return fonts_[static_cast<std::size_t>(font)]; }

    // Derived views lay out and fill their grid here.
    virtual void OnInitialUpdate() {}
    // A command of the main window (print 701, copy 32859, ...) for this view; true when the view
    // carried it out. The base carries out none and offers none.
    virtual bool OnCommand(int command);
    virtual bool IsCommandEnabled(int command) const;

    // Arial is drawn with Liberation Sans, which has its metrics; `cellHeight` is a Windows font
    // height: ascent plus descent in pixels.
    static QFont arialFont(int cellHeight, bool bold);
    // The "SYSTEM" font: the application's font.
    static QFont systemFont(bool bold);

protected:
    // Prints the grid with its window updates locked meanwhile; false when the user cancelled or
    // printing failed.
    bool PrintGrid(const std::string& jobName, const platform::grid::GridPrintFormat& format);

    void resizeEvent(QResizeEvent* event) override;

private:
    CFPSpreadBaseWnd* grid_;
    std::array<QFont, 8> fonts_;
};
