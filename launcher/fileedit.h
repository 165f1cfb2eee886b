#pragma once
// A file name field: a line edit with a browse button; a double click in the edit
// browses too. Filters are given in the "name|*.ext;*.ext2|name2|*.x" form.
#include <functional>

#include <QString>
#include <QWidget>

class QLineEdit;
class QToolButton;

// "name|*.ext;*.x|..." as a Qt file-dialog filter, the patterns matching in any case.
QString ToQtFileFilter(const QString& filter);

class QFileDialog;
// The launcher's file dialogs: Qt's own, with the filters of ToQtFileFilter shown by
// their names only ("Brivantobestand(*.BRV)", "BMP bestanden"), the any-case patterns
// unseen. A save dialog takes a typed name whole (TFileNameDialog).
void PrepareFileDialog(QFileDialog& dialog, const QString& filter);
QString AskOpenFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);
QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& start, const QString& filter);

class FileEdit : public QWidget {
    Q_OBJECT
public:
    explicit FileEdit(QWidget* parent = nullptr);

    QString fileName() const;
    void setFileName(const QString& name);
    void setFilter(const QString& filter) { filter_ = filter; }
    QString filter() const { return filter_; }

    // Opens the file dialog (or the chooser set for tests) and takes the chosen name.
    void browse();
    // Asked for a file name: start name and Qt filter in, chosen name (empty: none) out.
    using TChooser = std::function<QString(const QString& start, const QString& qtFilter)>;
    void setChooser(TChooser chooser) { chooser_ = std::move(chooser); }

    QLineEdit* edit() const { return edit_; }
    QToolButton* browseButton() const { return button_; }

signals:
    void fileNameChanged(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    QString filter_;
    TChooser chooser_;
};
