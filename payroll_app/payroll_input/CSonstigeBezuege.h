#pragma once

#include <QDialog>

class CNumEdit;
class QKeyEvent;

// The other-payments dialog behind the severance page's "Andere laufende Bezüge": the five kinds
// of other current pay, read from and written to g_Calc, whose AndererBezug gets their sum on
// "Übernehmen". Lives for one modal run.
class CSonstigeBezuege : public QDialog {
    Q_OBJECT
public:
    explicit CSonstigeBezuege(QWidget* parent = nullptr);

    void OnUebernehmen();

    static constexpr int kHelpTopic = 610;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    CNumEdit* m_pLStSVpflichtig = nullptr;     // 5618
    CNumEdit* m_pLSt68pflichtig = nullptr;     // 5613
    CNumEdit* m_pSchmutz = nullptr;            // 5614
    CNumEdit* m_pLStpflichtigSVfrei = nullptr; // 5616
    CNumEdit* m_pAufwand = nullptr;            // 5617
};
