#pragma once
// The player's page of the main window: strips and spacers that show the plan's
// background, the item tree column and the text column with the item's page. The
// columns are placed by hand from the plan's stored sizes, so a size read back is the
// size that was given; the splitters between them move those sizes.
#include <QPointer>
#include <QWidget>

class QLabel;
class QPixmap;
class QTreeView;
class TRichViewer;

// A decoration box: paints the shared background picture at the offset of the
// anchor's top-left corner, so that all boxes show parts of one picture.
class TBackgroundBox : public QWidget {
public:
    TBackgroundBox(const QPixmap* picture, QWidget* parent);
    void SetAnchor(QWidget* anchor) { anchor_ = anchor; }
    // The offset at which the picture is drawn in this box.
    QPoint PictureOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap* picture_;
    QPointer<QWidget> anchor_;
};

// A thin handle that moves the size it is given by the mouse.
class TSplitterHandle : public QWidget {
public:
    // sign -1: the size lies after the handle (dragging towards it shrinks it).
    TSplitterHandle(Qt::Orientation orientation, int* size, int sign, QWidget* page);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Orientation orientation_;
    int* size_;
    int sign_;
    int start_ = 0, startSize_ = 0;
};

class TPlayerPage : public QWidget {
public:
    TPlayerPage(const QPixmap* background, QWidget* parent);

    // The stored sizes; Relayout places everything by them.
    int TopStrip = 40, BottomStrip = 48, LeftStrip = 81, TreeWidth = 246, SpacerWidth = 105;
    int TextColumnWidth = 319, BelowComment = 51;
    int CommentHeight = -1; // height of Panel3; -1: all the column allows
    int FooterHeight = 0;   // PaintBox5 under the tree; 0: hidden
    bool CommentVisible = true;

    void Relayout();
    void SetSplittersVisible(bool visible);
    // The room the tree column leaves for the tree (its height less the two titles).
    int TreeColumnRoom() const;

    TBackgroundBox *PaintBox1, *PaintBox2, *PaintBox4, *PaintBox5, *PaintBox6, *PaintBox8, *PaintBox10;
    QWidget* Panel10;
    QLabel *Label35, *Label36;
    QTreeView* TreeView2;
    QWidget* Panel2;
    QWidget* Panel3;
    QLabel* Label11;
    TRichViewer* Richedit5;
    QWidget* Panel13;
    TSplitterHandle *Splitter1, *Splitter2, *Splitter3, *Splitter4, *Splitter6, *Splitter7, *Splitter9;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool splitters_ = true;
};
