#pragma once

#include <QDialog>
#include <QString>

class CNumEdit;

// "Monatswerteingabe": an annual amount entered as a monthly one. The caller sets the three
// members before exec(); the fields take them each time the dialog is shown, the annual field
// following the monthly one (× 12) as the user types. After OK the caller reads m_dJahreswert.
class CMonatsDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 10;

    explicit CMonatsDlg(QWidget* parent = nullptr);

    QString m_strTitle = QStringLiteral("Monatswerteingabe");
    double m_dJahreswert = 0.0;
    double m_dMonatswert = 0.0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnChangeMonatlich();

    CNumEdit* m_pMonatlich;
    CNumEdit* m_pJaehrlich;
};
