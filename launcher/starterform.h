#pragma once
// The launcher's main window. It shows one lesson plan in one of two modes fixed at
// start-up: the player, where a pupil walks the item tree, reads each page and starts
// items, and the authoring mode, where a teacher edits the tree, the items and their
// pages and tries the plan on the player's tab. A start page covers the window when
// there is no plan to show.
//
// The plan's items are shown by both trees through one model; the window owns the
// stack of plans (the shown one on top of those that opened it).
#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QPixmap>

#include "launcher/plan.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTreeView;
class TAnalogClock;
class TPlanTreeModel;
class TPlayerPage;
class TRichDocument;
class TRichEditor;
class TPageEditor;
class TBackgroundBox;
class TItemEditor;
class TDesignCommands;

extern bool AuthoringMode;

class TstarterForm : public QMainWindow {
    Q_OBJECT
public:
    // arguments: the command line without the program's name.
    explicit TstarterForm(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TstarterForm() override;

    // Start-up: the settings, the mode and the plan; runs once, at the first showing.
    void FirstActivation();
    bool Activated() const { return activated_; }
    // Start-up steps of the page editor: its preparation, and on a screen exactly 800
    // wide the tool buttons that do not fit.
    void PreparePageEditor();
    void HideToolsForNarrowScreen();

    // ---- plan lifecycle ----
    void NieuwClick();
    void OpenClick();
    // Open a chosen file as the new plan; false (the current plan kept) when it cannot be opened.
    bool OpenPlanFile(const QString& path);
    bool BewaarClick();
    bool BewaarAlsClick();
    bool planningbewaren();
    // Stores the item being edited (its page and kind) into the plan.
    void afsluitenstarter();
    void vultreeview(QTreeView* view);
    // Asks about unsaved edits of the authoring mode before the plan is dropped;
    // false when the author cancels (or the save fails).
    bool ConfirmDropPlan();
    void OpenNestedPlan(tstarter* item);
    void LeavePlan();
    // A close request with a plan below the shown one: returns to it; false otherwise.
    bool ReturnToPreviousPlan();
    // Replaces the shown plan, keeping the plans below it (a reload or an update).
    void ReplaceShownPlan(std::unique_ptr<tstartplanning> plan);
    // The plan an update read again, shown in place of the current one with its first
    // item selected and shown (the page follows the tree).
    void ShowUpdatedPlan(std::unique_ptr<tstartplanning> plan);

    // ---- display ----
    void prepareform();
    void prepform();
    void toonkop();
    void toonklok();
    void paintagain();
    void ResizeHandler();
    void ResetPositions();
    int StartPageNameSize() const;

    // ---- player ----
    void RebuildPlayerTree();
    void toonstarter2();
    void afsluitenstarter2(tstarter* item = nullptr);
    void FitTreeFooter();
    void StartSelectedItem();
    void TreeMouseMove(const QPoint& viewportPoint);
    QString WebAddressOf(const tstarter& item, bool& baseMissing, QString& service) const;

    // ---- authoring ----
    void ShowAuthoringPage();
    void ShowPlayerPage();
    // Shows the selected item in the item editor.
    void toonstarter();
    tstarter* SelectedItem() const;       // of the authoring tree
    tstarter* SelectedPlayerItem() const; // of the player's tree
    tstarter* EditedItem() const { return editedItem_; }
    void SelectItem(tstarter* item);

    // ---- menu commands of this window ----
    void MenuLauncherShownClick();
    void InfoOnTopClick();
    void HelpClick();
    void InfoClick();
    void SetModified();
    // Runs a change of the selected item's field unless the controls are being filled;
    // marks the plan modified.
    void ItemControlChanged(const std::function<void(tstarter&)>& change);
    // The colour and font dialogs of the design commands (through the seams below).
    bool AskColour(TColor& colour);
    bool AskFont(TPlanFont& font);

    // Seams: how files, colours and fonts are asked for (tests answer them).
    std::function<QString()> chooseOpenFile;
    std::function<QString(const QString& proposed)> chooseSaveFile;
    std::function<bool(QColor&)> chooseColour;
    std::function<bool(QFont&)> chooseFont;
    std::function<void(QDialog&)> showModal;

    // ---- the controls ----
    QStackedWidget* Notebook5; // 0 "Default", 1 "voorpagina"
    QWidget* PaintBox9;         // the start page
    QLabel* Image4;             // holds the start picture, never shown
    QWidget* Panel6;
    QWidget* Panel7;
    QLabel *Image1, *Image2, *Image3;
    QLabel *Label18, *Label19, *Label20;
    QStackedWidget* Notebook3;
    TAnalogClock* LMDClock1;
    QTabBar* TabSet1; // "Maakomgeving", "Testomgeving en Lay-out"
    QStackedWidget* Notebook1; // 0 "Default" (authoring), 1 "tester" (player)
    // Authoring page.
    QWidget* Panel1;
    QPushButton *NewItemButton, *NewSubItemButton, *DeleteItemButton;
    QPushButton *UpButton, *DownButton, *LeftButton, *RightButton;
    QPushButton *CollapseButton, *ExpandButton, *OnTopEditorButton, *TestFilesButton, *TitlesButton;
    QWidget* Panel4;
    QLabel *Label21, *Label1;
    QTreeView* TreeView1;
    QWidget* Panel5;
    QWidget* Panel8;
    QComboBox* ComboBox4; // program kind
    QGroupBox* OnTopGroup;
    QStackedWidget* Notebook2; // item editor pages, one per kind
    QComboBox* ComboBox1;      // graphing parts
    QComboBox* ComboBox2;      // statistics parts
    QComboBox* ComboBox3;      // map level
    QGroupBox* RadioGroup1;    // Algebrakit mode
    QButtonGroup* RadioGroup1Buttons;
    QSpinBox* SpinEdit1;       // map number
    QCheckBox* SurveyCheckBox; // "FENNOW"
    QWidget* Panel9;           // the page editor's column; its tools go above the editor
    TRichEditor* editor;
    TPageEditor* PageEditor; // the editor's bars, ruler and font boxes
    // Player page.
    TPlayerPage* Player;
    // Menus.
    QMenuBar* MainMenu1;
    QMenu *FileMenu, *PlayerOptionsMenu, *DesignMenu, *PathsMenu, *CheckMenu, *RightsMenu, *OptionsMenu, *HelpMenu;
    QAction *NieuwAction, *OpenAction, *BewaarAction, *BewaarAlsAction, *SluitenAction, *MergeAction;
    QAction *PlayerProgramPlaceAction, *PlayerLogbookAction, *PlayerTestAction, *PlayerUpdateAction;
    QAction *PlayerShortcutAction, *PlayerOverviewAction;
    QAction *TitlesDesignAction, *ResetPositionsAction;
    QAction *BaseSoftwareAction, *RelativePathsAction, *AdaptPathsAction;
    QAction* TestFilesAction;
    QAction *RightsAction, *RightsActiveAction;
    QAction *LogbookAction, *RvfEditorAction, *UpdateAction, *ShortcutAction, *ZipAction;
    QAction *ReadOnlyAction, *NotReadOnlyAction, *CopyFromPlanAction, *CodesAction, *OverviewAction;
    QAction *UpdateAddressAction, *FontBackgroundAction, *MenuLauncherAction, *InfoOnTopAction, *CommentAction;
    QAction *HelpAction, *InfoAction;
    QMenu *PopupMenu1, *PopupMenu2, *PopupMenu3, *PopupMenu5, *ClockMenu;
    QAction *EditItemAction, *CopyItemAction, *PasteItemAction, *ItemsFontAction, *ItemsColourAction;
    QAction *ShowClockAction, *CenterTitlesAction;
    // The quick-design entries, for the rights that switch them off and for the picture dialog.
    QAction *ContentsColourAction, *ContentsTitleTextAction, *ContentsSubtitleTextAction;
    QAction *ContentsTitleFontAction, *ContentsSubtitleFontAction;
    QAction *HeaderColourAction, *LeftPictureAction, *MiddlePictureAction, *RightPictureAction;
    QAction *HourHandAction, *MinuteHandAction, *SecondHandAction;
    QAction *HeaderLineTextActions[3], *HeaderLineFontActions[3];
    QAction* BackgroundPictureAction;

    TPlanTreeModel* PlanTree;
    TItemEditor* ItemEditor = nullptr;
    TDesignCommands* Design; // the design dialogs and the kept editor windows
    std::unique_ptr<TRichDocument> EditorDocument; // the page being edited
    std::unique_ptr<TRichDocument> ViewerDocument; // the page shown to the pupil
    QPixmap BackgroundBitmap;
    QPixmap StartPicture;
    tstarter* CopiedItem = nullptr;
    bool FillingControls = true;
    QString HelpFile;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader(QWidget* page);
    void BuildAuthoringPage();
    void BuildMenus();
    void BuildPopups();
    void FillPartBoxes();
    void UseNewPlan(std::unique_ptr<tstartplanning> plan); // the whole stack replaced
    void AfterPlanOpened();
    void PopPlan();
    void SetNestedControls();
    void PaintStartPage(QPainter& painter);
    void PlaceMiddlePicture();
    void LoadPage(TRichDocument& doc, const tstarter& item);
    void PlayerCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void AuthoringCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void AskText(const QString& caption, QString& text);

    QStringList arguments_;
    std::vector<std::unique_ptr<tstartplanning>> plans_; // the shown plan last
    tstarter* editedItem_ = nullptr;
    bool activated_ = false;
    bool rebuilding_ = false;
    int scrollBarWidth_ = 16;
    const tstarter* hintedItem_ = nullptr;
};
