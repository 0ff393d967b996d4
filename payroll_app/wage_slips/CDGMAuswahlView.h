#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <string>
#include <vector>

class CDGMIO;

// The module's navigation tree: a bold root "Lohnzettel für <year>:" (data -1), under it the
// employers of the loaded file and under each its employees. Choosing an item other than the
// root reports it to the container. Lives as long as the container.
class CDGMAuswahlView : public QTreeWidget {
    Q_OBJECT
public:
    explicit CDGMAuswahlView(QWidget* parent = nullptr);

    // Refills the tree from the records and selects the first employer.
    void Rebuild(const CDGMIO& io);
    // The employer of the selected item (upper 16 bits of its data); -1 for the root or none.
    int GetSelectedEmployer() const;
    // Asks for a transfer file; the path is written back only when the file passes the quick test.
    bool ChooseTransferFile(CDGMIO& io, std::string& path);
    // Employer and employee texts read in the wrong code page, from OEM to ANSI; the root stays.
    void ConvertItemsOemToAnsi();

    // The tree's image list (bitmap 746), by image number.
    static QIcon Image(int number);

signals:
    // An employer or employee item became the selected one (the item data).
    void itemChosen(qint32 data);

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current);
};
