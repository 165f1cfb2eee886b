#pragma once
// The main window's design commands: the header design dialog, the picture
// popups of the header and the background, copying from another plan, one font and
// background for a plan's documents, the on-top text editor and the plan comment.
// The two editor windows are made on first use and kept.
#include <functional>

#include <QObject>

class QDialog;
class TstarterForm;
class Trichviewform;

class TDesignCommands : public QObject {
    Q_OBJECT
public:
    // Connects the window's menu entries, buttons and popups to the commands.
    explicit TDesignCommands(TstarterForm& form);
    ~TDesignCommands() override;

    void TitlesDesignClick();
    // position: 0 left, 1 middle, 2 right header picture, 3 the background.
    void PictureClick(int position);
    void CopyFromPlanClick();
    void FontBackgroundClick();
    void RvfEditorClick();
    void CommentClick();

    Trichviewform* OnTopEditor() const { return m_onTop; }
    Trichviewform* CommentEditor() const { return m_comment; }

    // Runs a dialog modally and gives its result (tests fill and answer it).
    std::function<int(QDialog&)> run;

private:
    int Run(QDialog& dialog);
    TstarterForm& m_form;
    Trichviewform* m_onTop = nullptr;
    Trichviewform* m_comment = nullptr;
};
