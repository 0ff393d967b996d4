#pragma once

#include <QDialog>

class CRsMandant;
class QKeyEvent;
class QListWidget;
class QPushButton;

// The client picker of the client administration: the clients of the caller's record set as
// "Name1, Ort". After OK the record set stands on the chosen client, read into its buffer.
// Lives for one choice.
class CAuswahl : public QDialog {
    Q_OBJECT

public:
    explicit CAuswahl(CRsMandant& rs, QWidget* parent = nullptr);

    void OnInitDialog();
    // The initialisation, then the modal run.
    int DoModal();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnOK();

    CRsMandant& m_Rs;
    QListWidget* m_pList;
    QPushButton* m_pOkButton;
};
