#pragma once
// Qt's own file dialog as the user meets it: the filter labels it shows and names
// typed into its name field.
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

// The file dialog open (modal) at the moment, or null.
inline QFileDialog* ActiveFileDialog()
{
    return qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
}

inline QStringList FilterLabels(const QFileDialog& dialog)
{
    QStringList labels;
    if (const auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        for (int i = 0; i < types->count(); ++i)
            labels << types->itemText(i);
    return labels;
}

// Types name into the name field and presses Enter; whether the dialog is still open.
inline bool TypeNameAndEnter(QFileDialog& dialog, const QString& name)
{
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return false;
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
    return dialog.isVisible();
}
