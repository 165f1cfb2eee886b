#pragma once
// "Titels en Vormgeving": the whole look of a plan in one dialog. The dialog keeps
// what it edits in its own controls (texts in edits, fonts in the font buttons,
// colours in the shapes, the clock's colours in the preview clock, copies of the
// pictures in its slots) and writes it all back only on OK.
#include <array>
#include <functional>

#include <QDialog>
#include <QFrame>
#include <QPushButton>

#include "launcher/pictureform.h"
#include "launcher/plan.h"

class QCheckBox;
class QLineEdit;
class QTabWidget;
class TAnalogClock;

// A font button: holds the font it edits.
class TFontButton : public QPushButton {
    Q_OBJECT
public:
    TFontButton(const QString& caption, QWidget* parent);
    TPlanFont Font;
    void SetFont(const TPlanFont& font);
};

// A colour shape: shows and holds one colour.
class TColourShape : public QFrame {
    Q_OBJECT
public:
    explicit TColourShape(QWidget* parent);
    TColor Colour = 0;
    void SetColour(TColor colour);
};

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    enum TSlot { LeftSlot, MiddleSlot, RightSlot, BackgroundSlot };

    // Every control from the plan; the slots get copies of the plan's pictures.
    void Fill(const tstartplanning& plan);
    // Everything back into the plan, the pictures as copies of the slots.
    void WriteBack(tstartplanning& plan) const;
    // Each control enabled exactly when its right is on.
    void verwerkrechten(const std::array<quint8, 17>& rights);
    // Each remove button visible exactly when its place has a picture.
    void ShowRemoveButtons();

    void ChoosePicture(TSlot slot);
    void RemovePicture(TSlot slot);
    const TPlanPicture& Picture(TSlot slot) const { return m_slots[slot]; }

    // How colours, fonts and picture files are asked for (the main window's dialogs;
    // tests answer them). Empty file name: cancelled.
    std::function<bool(TColor&)> askColour;
    std::function<bool(TPlanFont&)> askFont;
    std::function<QString()> chooseFile;

    QTabWidget* PageControl1;
    QCheckBox *CheckBox1, *CheckBox2;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    TFontButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4, *SpeedButton5, *SpeedButton6, *SpeedButton9;
    TAnalogClock* LMDClock1;
    QPushButton *BitBtn6, *BitBtn7, *BitBtn8; // hand colours
    QPushButton *BitBtn2, *BitBtn3, *BitBtn4; // header, items and contents title colours
    TColourShape *Shape1, *Shape2, *Shape3;
    QPushButton *BitBtn1, *SpeedButton7, *SpeedButton8; // header pictures
    QPushButton *Button1, *Button2, *Button3, *Button4; // remove buttons
    QPushButton* BitBtn5;                               // background picture
    QWidget* PaintBox1;                                  // background preview
    QPushButton *HelpButton, *OkButton, *CancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPushButton* RemoveButton(TSlot slot) const;
    std::array<TPlanPicture, 4> m_slots;
    QPixmap m_background; // the preview of the background slot
};
