#pragma once
// Taking parts of another plan file into the open plan: header pictures and clock,
// titles, fonts, colours, the update address and the items. Which parts may be taken
// is limited by the open plan's rights; the other plan must allow being used.
#include <array>

#include <QDialog>

class QCheckBox;
class QPushButton;
class FileEdit;
class TPlanTreeModel;
class tstartplanning;

// The parts in the order of the dialog's boxes.
enum TCopyPart {
    cpHeaderPictures, cpHeaderLayout, cpHeaderTitles, cpUpdateAddress, cpContentsLayout, cpContentsTitles,
    cpBackground, cpItemsLayout, cpItems, cpPartCount
};
using TCopyParts = std::array<bool, cpPartCount>;

// The right (counted from 1) that governs a part.
int RightOfCopyPart(TCopyPart part);

// Takes the chosen parts of other into plan: values by value, pictures and items
// taken over from other. The items go in after the top items through tree (which
// shows plan). Nothing is taken when other does not allow being used; true when
// anything was taken.
bool CopyFromOtherPlan(tstartplanning& plan, tstartplanning& other, const TCopyParts& parts, TPlanTreeModel& tree);

class TKopieerform : public QDialog {
    Q_OBJECT
public:
    explicit TKopieerform(QWidget* parent = nullptr);

    // Each box enabled exactly when its right is on; a disabled box is unchecked.
    void Prepare(const std::array<quint8, 17>& rights);
    TCopyParts Parts() const;

    FileEdit* bestandbrivanto;
    std::array<QCheckBox*, cpPartCount> Boxes;
    QPushButton *CancelButton, *HelpButton, *OkButton;
};
