#pragma once
// A table of measured points typed into a grid, and the table function it becomes:
// the points behind the grid (ttabelrec, ttabellist), what OK makes of them, and the
// dialog "Tabelinvoer" that edits a new or an existing table of a graph document.
#include <memory>

#include <QString>

#include "formula/extended.h"
#include "formula/functie.h"
#include "plotting/axisdialogs.h"
#include "plotting/listgrid.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class tfunctie;
class tfunctielijst;

// One point; NoValue marks an empty cell, the texts are what the pupil typed.
class ttabelrec : public TListRecord {
public:
    Extended X = NoValue;
    Extended Y = NoValue;
    QString XText, YText;
    void Assign(const ttabelrec& source) { *this = source; }
};

class ttabellist : public tmylist {
public:
    // Complete: new records continue the x values (the profile's "aanvullen").
    explicit ttabellist(bool complete = false) : Complete(complete) {}
    static std::unique_ptr<ttabellist> CreateCopy(const ttabellist& source);

    bool Complete;
    ttabelrec* Rec(int index) const { return static_cast<ttabelrec*>(Item(index)); }

    bool IsValid(int index) const override;
    // An empty y; with Complete the next x at the last step (1, then the last x + 1,
    // then twice the last x minus the one before it), otherwise an empty x.
    std::unique_ptr<TListRecord> NewRecord() override;
    bool MayInsert(int index) const override;
};

// The points as OK keeps them: sorted by x, trailing points without x or y and
// leading points without y removed (texts trimmed). Null when no point is left.
std::unique_ptr<ttabellist> CleanTableRows(const ttabellist& rows);
// The points of a table function, in tree order.
void ReadTableRows(const tfunctie& table, ttabellist& rows);
// Makes `table` hold `rows`: the tree of table points and the constants x1, y1, x2,
// y2, ..., NoValue.
void StoreTableRows(tfunctie& table, const ttabellist& rows);

// The horizontal range fitted to a table sorted by x (at least one record).
Extended TableXRangeLow(const ttabellist& list);
Extended TableXRangeHigh(const ttabellist& list);

// The text a table cell shows: "***" for an empty x, "****" for an empty y, and a
// blank after a leading minus.
QString TableCellText(const ttabelrec& rec, bool xCell);

namespace TableMessage {
inline const QString NoName = QStringLiteral("Naam van de tabel is niet ingevuld");
inline const QString Empty = QStringLiteral("De tabel is leeg");
} // namespace TableMessage

// "Naam " + name + " bestaat al. Kies andere naam"
QString NameExistsMessage(const QString& name);
// A formula item of `document` other than `except` named `name` (case-insensitive);
// curves do not count.
bool FormulaNameUsed(const tfunctielijst& document, const QString& name, const tfunctie* except);

class Ttabelinform : public TDefinitionDialog {
public:
    static constexpr int HelpContext = 2;

    explicit Ttabelinform(QWidget* parent = nullptr);
    ~Ttabelinform() override;

    bool IsNew = false;
    tfunctie* Table = nullptr;          // the table edited; a new one is made on OK
    tfunctielijst* Document = nullptr;  // set by vultabel; not owned
    std::unique_ptr<ttabellist> Rows;
    QString NameAtOpen;
    // A new table made while no document was bound (the caller takes it).
    std::unique_ptr<tfunctie> Owned;

    // Binds the dialog to `document` and fills it from Table (or for a new table).
    void vultabel(tfunctielijst* document);

    void BitBtn2Click(); // insert a point
    void BitBtn3Click(); // delete a point
    void CheckBox1Click();
    void CheckBox2Click();
    void Timer1Timer();
    void HelpBtnClick();

    QWidget* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr; // Punten verbinden
    QCheckBox* CheckBox2 = nullptr; // Punten Aan
    TListGrid* ListGrid1 = nullptr;
    QWidget* Panel2 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* HelpBtn = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* OKbtn = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;

private:
    ttabelrec* RecordAt(int col, int row, bool append);
    bool IsXCell(int col, int row) const;
    void DrawCell(int col, int row, const QRect& rect, int state, QPainter& p);
    void GetEditText(int col, int row, QString& text);
    void SetEditText(int col, int row, const QString& text);
    void EndEdit(int col, int row, const QString& text);
    void InsertRegel();
};
