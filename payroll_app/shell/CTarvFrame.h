#pragma once

#include <QWidget>

#include <functional>

class CalculationSheet;

// The calculation window: a small tool window of the main frame whose one child is the
// calculation sheet, sized to it. The main frame creates it once and then shows and hides it;
// its close box asks the main frame to hide it as the menu command does, so the sheet keeps
// everything. Destroyed with the main frame.
class CTarvFrame : public QWidget {
    Q_OBJECT
public:
    // Makes the sheet as a child of the given window; nullptr when it cannot be made.
    using SheetFactory = std::function<CalculationSheet*(QWidget* parent)>;

    explicit CTarvFrame(QWidget* parent);

    // Creates the sheet and sizes the window to it; false, and no sheet, when that fails.
    bool Create(const QString& caption, const SheetFactory& makeSheet);
    CalculationSheet* GetSheet() const { return m_pSheet; }

signals:
    void visibilityChanged(bool visible);
    // The close box was pressed; the window stays as it is until its owner hides it.
    void closeRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    CalculationSheet* m_pSheet = nullptr;
};
