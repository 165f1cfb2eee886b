/*
 * Lays out a page by hand from stored sizes and lets thin handles change those sizes with the
 * mouse. A drag writes straight into a size field of the page and calls Relayout, which derives
 * the geometry from the fields again; a resize and the switching of the handles end there too.
 * Code that sets a size field itself has to call Relayout to make it show. The decoration boxes
 * share one picture that they do not own, so it must outlive them.
 */
#include "launcher/playerpage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include "richtext/richviewer.h"

namespace {
constexpr int kHandle = 3;
constexpr int kMinimumSize = 0;
} // namespace

TBackgroundBox::TBackgroundBox(const QPixmap* picture, QWidget* parent) : QWidget(parent), picture_(picture) {}

// Global coordinates are used because the boxes have different parents. A box at (0, 43) with the
// anchor at (0, 0) gets (0, -43) and so shows the picture from row 43 down. Without an anchor, or
// once it is destroyed and the QPointer is null, the picture starts in the box's own corner.
QPoint TBackgroundBox::PictureOffset() const
{
    if (!anchor_)
        return QPoint();
    return anchor_->mapToGlobal(QPoint(0, 0)) - mapToGlobal(QPoint(0, 0));
}

void TBackgroundBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (picture_ && !picture_->isNull())
        p.drawPixmap(PictureOffset(), *picture_);
    else
        p.fillRect(rect(), Qt::blue);
}

TSplitterHandle::TSplitterHandle(Qt::Orientation orientation, int* size, int sign, QWidget* page)
    : QWidget(page), orientation_(orientation), size_(size), sign_(sign)
{
    setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    setAutoFillBackground(true);
}

void TSplitterHandle::mousePressEvent(QMouseEvent* event)
{
    // Screen coordinates, because the handle itself moves during the drag and positions relative
    // to it would shift along.
    start_ = orientation_ == Qt::Horizontal ? int(event->globalPosition().x()) : int(event->globalPosition().y());
    startSize_ = *size_;
}

void TSplitterHandle::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // The size is reckoned from the press, not from the previous move, so clamping leaves no
    // drift. With sign -1 and a start size of 48, a move of 10 pixels down gives 38; below 0 it
    // stays 0.
    const int now = orientation_ == Qt::Horizontal ? int(event->globalPosition().x()) : int(event->globalPosition().y());
    *size_ = std::max(kMinimumSize, startSize_ + sign_ * (now - start_));
    if (auto* page = dynamic_cast<TPlayerPage*>(parentWidget()))
        page->Relayout();
}

TPlayerPage::TPlayerPage(const QPixmap* background, QWidget* parent) : QWidget(parent)
{
    auto box = [&](QWidget* owner) { return new TBackgroundBox(background, owner); };
    PaintBox6 = box(this);
    PaintBox1 = box(this);
    PaintBox4 = box(this);
    PaintBox10 = box(this);
    PaintBox2 = box(this);
    Panel10 = new QWidget(this);
    Panel10->setAutoFillBackground(true);
    Label35 = new QLabel(Panel10);
    Label36 = new QLabel(Panel10);
    for (QLabel* l : {Label35, Label36}) {
        l->setAutoFillBackground(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    TreeView2 = new QTreeView(Panel10);
    PaintBox5 = box(Panel10);
    Panel2 = new QWidget(this);
    Panel3 = new QWidget(Panel2);
    Panel3->setAutoFillBackground(true);
    Label11 = new QLabel(QStringLiteral("Commentaar bij de opgave"), Panel3);
    Label11->setAutoFillBackground(true);
    Richedit5 = new TRichViewer(Panel3);
    Panel13 = new QWidget(Panel2);
    Panel13->setAutoFillBackground(true);
    PaintBox8 = box(Panel13);
    for (TBackgroundBox* b : {PaintBox1, PaintBox2, PaintBox4, PaintBox5, PaintBox6, PaintBox8, PaintBox10})
        b->SetAnchor(PaintBox6);
    // The handles point at the page's own size fields and are its children, since a drag looks for
    // a TPlayerPage as parent. Made last, they lie above their siblings, which Splitter9 needs
    // because it overlaps Panel2.
    Splitter1 = new TSplitterHandle(Qt::Vertical, &TopStrip, 1, this);
    Splitter2 = new TSplitterHandle(Qt::Vertical, &BottomStrip, -1, this);
    Splitter3 = new TSplitterHandle(Qt::Horizontal, &LeftStrip, 1, this);
    Splitter4 = new TSplitterHandle(Qt::Horizontal, &TreeWidth, 1, this);
    Splitter6 = new TSplitterHandle(Qt::Horizontal, &SpacerWidth, 1, this);
    Splitter7 = new TSplitterHandle(Qt::Horizontal, &TextColumnWidth, 1, this);
    Splitter9 = new TSplitterHandle(Qt::Vertical, &BelowComment, -1, this);
}

void TPlayerPage::SetSplittersVisible(bool visible)
{
    splitters_ = visible;
    for (QWidget* s : {Splitter1, Splitter2, Splitter3, Splitter4, Splitter6, Splitter7, Splitter9})
        s->setVisible(visible);
    Relayout();
}

// Relies on the heights set by the last Relayout; the footer is not taken off.
int TPlayerPage::TreeColumnRoom() const
{
    return Panel10->height() - Label35->height() - Label36->height();
}

void TPlayerPage::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void TPlayerPage::Relayout()
{
    const int h = splitters_ ? kHandle : 0;
    const int w = width(), H = height();
    PaintBox6->setGeometry(0, 0, w, TopStrip);
    Splitter1->setGeometry(0, TopStrip, w, h);
    // In a height of 600 with the default sizes and visible handles the bottom strip starts at
    // 552, its handle at 549, and middle is 549 - 43 = 506. In a low window the strip stops under
    // the top handle and middle becomes 0.
    const int bottomTop = std::max(TopStrip + h, H - BottomStrip);
    PaintBox1->setGeometry(0, bottomTop, w, H - bottomTop);
    Splitter2->setGeometry(0, bottomTop - h, w, h);
    const int top = TopStrip + h;
    const int middle = std::max(0, bottomTop - h - top);
    int x = 0;
    PaintBox4->setGeometry(x, top, LeftStrip, middle);
    x += LeftStrip;
    Splitter3->setGeometry(x, top, h, middle);
    x += h;
    Panel10->setGeometry(x, top, TreeWidth, middle);
    x += TreeWidth;
    Splitter4->setGeometry(x, top, h, middle);
    x += h;
    PaintBox10->setGeometry(x, top, SpacerWidth, middle);
    x += SpacerWidth;
    Splitter6->setGeometry(x, top, h, middle);
    x += h;
    Panel2->setGeometry(x, top, TextColumnWidth, middle);
    const int panel2Left = x;
    x += TextColumnWidth;
    Splitter7->setGeometry(x, top, h, middle);
    x += h;
    PaintBox2->setGeometry(x, top, std::max(0, w - x), middle);

    // The tree column: two titles, the tree, and under it the footer.
    const int lh = std::max(Label35->sizeHint().height(), 18);
    const int lh2 = std::max(Label36->sizeHint().height(), 16);
    Label35->setGeometry(0, 0, TreeWidth, lh);
    Label36->setGeometry(0, lh, TreeWidth, lh2);
    // The titles go first: the footer gets at most what they leave, and the tree gets the rest,
    // down to nothing.
    const int footer = std::clamp(FooterHeight, 0, std::max(0, middle - lh - lh2));
    TreeView2->setGeometry(0, lh + lh2, TreeWidth, std::max(0, middle - lh - lh2 - footer));
    PaintBox5->setVisible(footer > 0);
    PaintBox5->setGeometry(0, middle - footer, TreeWidth, footer);

    // The text column: the comment panel, and the background below it.
    const int titleHeight = std::max(Label11->sizeHint().height(), 20);
    const int room = std::max(0, middle - BelowComment - h);
    // With middle 506 and BelowComment 51 the room is 506 - 51 - 3 = 452, which a negative
    // CommentHeight takes whole. A fixed height is limited by middle alone, so BelowComment does
    // not count then.
    const int commentHeight = CommentVisible ? (CommentHeight < 0 ? room : std::min(CommentHeight, middle)) : 0;
    Panel3->setVisible(CommentVisible);
    Panel3->setGeometry(0, 0, TextColumnWidth, commentHeight);
    Label11->setGeometry(0, 0, TextColumnWidth, titleHeight);
    Richedit5->setGeometry(0, titleHeight, TextColumnWidth, std::max(0, commentHeight - titleHeight));
    // In page coordinates, unlike the panels around it, which are placed inside Panel2.
    Splitter9->setGeometry(panel2Left, top + commentHeight, TextColumnWidth, h);
    Panel13->setGeometry(0, commentHeight, TextColumnWidth, std::max(0, middle - commentHeight));
    PaintBox8->setGeometry(0, 0, TextColumnWidth, std::max(0, middle - commentHeight));
}
