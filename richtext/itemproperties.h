#pragma once
// The item-properties dialog of the editors: the properties of the picture,
// control, line or table at the caret, on the pages "Illustratie", "Layout",
// "Lijn", "Tabel", "Rijen", "Cellen" and "Naam". The page "Naam" keeps the name
// of a question table, an explanation and a required-question flag in the
// table's hint text (TableHintFields). Changes are made on OK, in one undo step.
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextTable;
class QToolButton;
class TRichEditor;

// The hint of a question table: prefix ("1_" required, "2_" not) + name + "%1%1"
// + explanation. Reading drops the first two characters whatever they are and
// cuts name and explanation to 255 characters; a hint shorter than a prefix is
// shown whole as the name.
struct TTableHintFields {
    QString name;
    QString explanation;
    bool required = false;
};
inline constexpr int TableHintFieldLength = 255;
TTableHintFields DecodeTableHint(const QString& hint);
QString EncodeTableHint(const TTableHintFields& fields);

// A button that shows a colour and picks one (TRichColorAction::PickColour). Named
// apart from the launcher's colour button: both live in the launcher program.
class TItemColourButton;

class TfrmRVItemProp : public QDialog {
    Q_OBJECT
public:
    enum TItemKind { None, Table, Picture, Control, Line };
    static TItemKind KindAt(TRichEditor& editor);

    explicit TfrmRVItemProp(TRichEditor& editor, QWidget* parent = nullptr);
    TItemKind Kind() const { return m_kind; }

    void LoadTableProperties();
    void SaveTableProperties();
    void accept() override;

    QTabWidget* Pages = nullptr;
    QWidget *PageImage = nullptr, *PageLayout = nullptr, *PageLine = nullptr, *PageTable = nullptr,
            *PageRows = nullptr, *PageCells = nullptr, *Name = nullptr;
    // Page "Naam".
    QGroupBox* GroupBox2 = nullptr;
    QLabel *Label3 = nullptr, *Label12 = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    // Page "Tabel".
    QSpinBox* TableWidth = nullptr;
    QComboBox* TableWidthUnit = nullptr;
    TItemColourButton* TableColour = nullptr;
    QSpinBox *CellPadding = nullptr, *CellSpacing = nullptr, *HeadingRows = nullptr;
    // Page "Rijen" and "Cellen".
    QRadioButton *RowTop = nullptr, *RowMiddle = nullptr, *RowBottom = nullptr;
    QCheckBox* CellWidthBox = nullptr;
    QSpinBox* CellWidth = nullptr;
    QComboBox* CellWidthUnit = nullptr;
    TItemColourButton* CellColour = nullptr;
    QRadioButton *CellTop = nullptr, *CellMiddle = nullptr, *CellBottom = nullptr, *CellDefault = nullptr;
    QToolButton *SideTop = nullptr, *SideLeft = nullptr, *SideBottom = nullptr, *SideRight = nullptr;
    // Pages "Illustratie", "Layout" and "Lijn".
    QLabel* Preview = nullptr;
    QComboBox* ImageAlign = nullptr;
    QSpinBox *ImageWidth = nullptr, *ImageHeight = nullptr;
    QSpinBox* LineWidth = nullptr;
    QPushButton *OkButton = nullptr, *CancelButton = nullptr;

private:
    void BuildPages();
    void LoadPicture();
    void SavePicture();
    void SaveLine();
    QPointer<TRichEditor> m_editor;
    TItemKind m_kind = None;
    QTextTable* m_table = nullptr;
    int m_position = -1; // of the picture or control
};

// Opens the dialog for the item at the caret, modally; nothing without an item.
void ShowItemProperties(TRichEditor& editor);
