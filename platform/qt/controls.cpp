#include "platform/qt/controls.h"

#include "platform/accessibility.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/icon_file.h"
#include "platform/qt/look.h"
#include "platform/qt/text.h"

#include <QAccessible>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOptionGroupBox>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD BS_LEFTTEXT = 0x20;

// Texts of buttons and group boxes mark their mnemonic with "&" as Qt does;
// no shortcut is made of it, because the window system's dialog manager
// handles mnemonics from the key messages.
template <typename Button> void SetButtonText(Button* b, HWND hwnd) {
    b->setText(FromAnsi(hwnd->text));
    b->setShortcut(QKeySequence());
}

class ButtonView : public QPushButton, public ControlView {
  public:
    ButtonView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QPushButton(parent), ControlView(sink, hwnd) {
        setFocusPolicy(Qt::NoFocus);
        setAutoDefault(false);
        setDefault((hwnd->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (hwnd_)
                sink_->Click(hwnd_);
        });
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        switch (what) {
        case WindowChange::Text:
            SetButtonText(this, hwnd_); // its accessible name follows (accessibility.h)
            break;
        case WindowChange::Pushed:
            setDown(hwnd_->pushed);
            break;
        case WindowChange::Focus:
            // The push button with the focus is the one Enter presses.
            setDefault(DefaultPushButton(hwnd_->parent) == hwnd_);
            break;
        default:
            ControlView::Mirror(what);
        }
    }
};

class CheckView : public QCheckBox, public ControlView {
  public:
    CheckView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QCheckBox(parent), ControlView(sink, hwnd) {
        setFocusPolicy(Qt::NoFocus);
        DWORD type = hwnd->style & BS_TYPEMASK;
        setTristate(type == BS_3STATE || type == BS_AUTO3STATE);
        if (hwnd->style & BS_LEFTTEXT)
            setLayoutDirection(Qt::RightToLeft);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (hwnd_)
                sink_->Click(hwnd_);
        });
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        switch (what) {
        case WindowChange::Text:
            SetButtonText(this, hwnd_);
            break;
        case WindowChange::Check:
            setCheckState(hwnd_->check == BST_CHECKED ? Qt::Checked
                          : hwnd_->check == 2         ? Qt::PartiallyChecked
                                                      : Qt::Unchecked);
            break;
        default:
            ControlView::Mirror(what);
        }
    }

  protected:
    void nextCheckState() override {} // the window system owns the check
    // The whole rectangle takes the click (Qt's takes only the box and text).
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class RadioView : public QRadioButton, public ControlView {
  public:
    RadioView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QRadioButton(parent), ControlView(sink, hwnd) {
        setFocusPolicy(Qt::NoFocus);
        setAutoExclusive(false); // the window system checks within the group
        if (hwnd->style & BS_LEFTTEXT)
            setLayoutDirection(Qt::RightToLeft);
        connect(this, &QAbstractButton::clicked, this, [this] {
            if (hwnd_)
                sink_->Click(hwnd_);
        });
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        switch (what) {
        case WindowChange::Text:
            SetButtonText(this, hwnd_);
            break;
        case WindowChange::Check:
            setChecked(hwnd_->check == BST_CHECKED);
            break;
        default:
            ControlView::Mirror(what);
        }
    }

  protected:
    void nextCheckState() override {} // the window system owns the check
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

class GroupView : public QWidget, public ControlView {
  public:
    GroupView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QWidget(parent), ControlView(sink, hwnd) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        if (what == WindowChange::Text) {
            text_ = FromAnsi(hwnd_->text);
            setAccessibleName(StripMnemonic(text_));
            update();
            return;
        }
        ControlView::Mirror(what);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionGroupBox opt;
        opt.initFrom(this);
        opt.text = text_;
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = Qt::AlignLeft;
        opt.subControls = QStyle::SC_GroupBoxFrame;
        if (!text_.isEmpty())
            opt.subControls |= QStyle::SC_GroupBoxLabel;
        opt.textColor = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                        QPalette::WindowText);
        style()->drawComplexControl(QStyle::CC_GroupBox, &opt, &p, this);
    }

  private:
    QString text_;
};

// A static text is a QLabel for its accessibility (its name is its text and
// follows it), drawn as the system draws static texts: aligned by its style,
// words wrapped, "&" marking a mnemonic unless SS_NOPREFIX, gray when
// disabled.
class StaticView : public QLabel, public ControlView {
  public:
    StaticView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QLabel(parent), ControlView(sink, hwnd) {
        setTextFormat(Qt::PlainText);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        DWORD type = hwnd->style & SS_TYPEMASK;
        flags_ = Qt::TextExpandTabs | Qt::AlignTop;
        if (type == SS_CENTER)
            flags_ |= Qt::AlignHCenter | Qt::TextWordWrap;
        else if (type == SS_RIGHT)
            flags_ |= Qt::AlignRight | Qt::TextWordWrap;
        else if (type == SS_LEFT)
            flags_ |= Qt::AlignLeft | Qt::TextWordWrap;
        else
            flags_ |= Qt::AlignLeft; // SS_LEFTNOWORDWRAP, SS_SIMPLE
        if (!(hwnd->style & SS_NOPREFIX))
            flags_ |= Qt::TextShowMnemonic;
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        if (what == WindowChange::Text) {
            MirrorText();
            return;
        }
        ControlView::Mirror(what);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(rect(), flags_, text());
    }

  private:
    // Screen readers hear one event per change: the label's text sends its
    // name change itself only while the label has no name of its own.
    void MirrorText() {
        const QString text = FromAnsi(hwnd_->text);
        AccessibleDescription described;
        if (DescribeForScreenReader(hwnd_, &described) && described.readOnlyText) {
            // A read-only text keeps its name; its value changes.
            SetNameOnce(FromAnsi(described.name));
            setText(text);
            const QString value = FromAnsi(described.value);
            if (value != value_) {
                QAccessibleTextUpdateEvent event(this, 0, value_, value);
                value_ = value;
                QAccessible::updateAccessibility(&event);
            }
            return;
        }
        // The name follows the text; only a text that reads otherwise (a
        // mnemonic, a symbol) gets a name of its own.
        const QString plain = (flags_ & Qt::TextShowMnemonic) ? StripMnemonic(text) : text;
        const QString readable = LabelAccessibleName(plain);
        const QString name = readable != text ? readable : QString();
        if (name.isEmpty()) {
            setText(text);
            SetNameOnce(name);
        } else {
            SetNameOnce(name);
            setText(text);
        }
    }
    void SetNameOnce(const QString& name) {
        if (accessibleName() != name)
            setAccessibleName(name);
    }

    int flags_;
    QString value_; // the value screen readers heard last, for a read-only text
};

// Black, gray and white frames and rectangles. With the 3-D look a black
// frame is drawn sunken and a black rectangle in the shadow colour; black
// is the window-frame colour of the look's colours.
class FrameView : public QWidget, public ControlView {
  public:
    FrameView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QWidget(parent), ControlView(sink, hwnd) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QWidget* Widget() override { return this; }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        DWORD type = hwnd_ ? hwnd_->style & SS_TYPEMASK : SS_BLACKFRAME;
        bool threeD = HasThreeDLook(this);
        const QPalette& pal = palette();
        QColor color = OutlineColour(pal);
        if (type == SS_GRAYFRAME || type == SS_GRAYRECT)
            color = pal.color(QPalette::Dark);
        else if (type == SS_WHITEFRAME || type == SS_WHITERECT)
            color = pal.color(QPalette::Light);
        else if (threeD)
            color = pal.color(QPalette::Dark);
        bool rect = type == SS_BLACKRECT || type == SS_GRAYRECT || type == SS_WHITERECT;
        if (rect) {
            QBrush fill(color);
            DrawFrame(&p, this->rect(), {}, &fill);
        } else if (threeD && type == SS_BLACKFRAME) {
            DrawFrame(&p, this->rect(), {{pal.color(QPalette::Dark), pal.color(QPalette::Light)}});
        } else {
            DrawFrame(&p, this->rect(), {{color, color}});
        }
    }
};

// An icon control shows the icon whose number is its text.
class IconView : public QWidget, public ControlView {
  public:
    IconView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QWidget(parent), ControlView(sink, hwnd) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        if (what == WindowChange::Text) {
            const std::string& t = hwnd_->text;
            std::size_t digits = t.find_first_of("0123456789");
            int id = digits == std::string::npos ? 0 : std::atoi(t.c_str() + digits);
            const BinaryResource* icon = FindIcon(hwnd_->instance, id);
            image_ = IconImage(icon, static_cast<int>(kIconSize * devicePixelRatioF() + 0.5));
            update();
            return;
        }
        ControlView::Mirror(what);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (image_.isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(QRect(0, 0, kIconSize, kIconSize), image_);
    }

  private:
    QImage image_;
};

class EditView : public QLineEdit, public ControlView {
  public:
    EditView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QLineEdit(parent), ControlView(sink, hwnd) {
        setFocusPolicy(Qt::ClickFocus); // the text cursor goes where the click is
        setFrame((hwnd->style & WS_BORDER) != 0);
        DWORD s = hwnd->style;
        setAlignment((s & ES_RIGHT)    ? Qt::AlignRight
                     : (s & ES_CENTER) ? Qt::AlignHCenter
                                       : Qt::AlignLeft);
        if (s & ES_PASSWORD)
            setEchoMode(QLineEdit::Password);
        setMaxLength(30000);
        connect(this, &QLineEdit::textEdited, this, [this](QString t) {
            if (!hwnd_)
                return;
            if (hwnd_->style & ES_UPPERCASE)
                t = t.toUpper();
            else if (hwnd_->style & ES_LOWERCASE)
                t = t.toLower();
            sink_->Type(hwnd_, ToAnsi(t));
        });
    }
    QWidget* Widget() override { return this; }
    bool KeepsKey(const QKeyEvent& e) const override {
        switch (e.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false; // the dialog's keys
        default:
            return !(e.modifiers() & Qt::AltModifier);
        }
    }
    void Mirror(WindowChange what) override {
        switch (what) {
        case WindowChange::Text: {
            QString t = FromAnsi(hwnd_->text);
            if (t != text()) {
                int cursor = cursorPosition();
                setText(t);
                setCursorPosition(std::min<int>(cursor, static_cast<int>(t.size())));
            }
            break;
        }
        case WindowChange::EditSelection: {
            int start = std::min(hwnd_->selStart, hwnd_->selEnd);
            int end = std::max(hwnd_->selStart, hwnd_->selEnd);
            if (start == end)
                setCursorPosition(start);
            else
                setSelection(start, end - start);
            break;
        }
        default:
            ControlView::Mirror(what);
        }
    }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        QLineEdit::mousePressEvent(e);
        // The click gives the box the window system's focus too.
        if (hwnd_ && GetFocus() != hwnd_)
            sink_->Click(hwnd_);
    }
};

// A list box: the person's click selects an entry through the window system
// (the widget shows the selection only when the record has it).
class ListView : public QListWidget, public ControlView {
  public:
    ListView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QListWidget(parent), ControlView(sink, hwnd) {
        setFocusPolicy(Qt::NoFocus);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setVerticalScrollBarPolicy((hwnd->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                              : Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy((hwnd->style & WS_HSCROLL) ? Qt::ScrollBarAsNeeded
                                                                : Qt::ScrollBarAlwaysOff);
        if (!(hwnd->style & WS_BORDER))
            setFrameShape(QFrame::NoFrame);
        // The items are lines of one font: without a horizontal scroll bar
        // their size is one line's, and the list does not measure every
        // item again whenever one is added.
        setUniformItemSizes(!(hwnd->style & WS_HSCROLL));
        viewport()->installEventFilter(this);
    }
    QWidget* Widget() override { return this; }
    void Mirror(WindowChange what) override {
        switch (what) {
        case WindowChange::ListItems: {
            // Only what changed is redrawn: the items before the first one
            // that changed stay, and of those after it the ones that are the
            // same, so adding one line to a long list costs one line.
            const std::vector<std::string>& items = hwnd_->items;
            std::size_t same = std::min({hwnd_->itemsChangedFrom, shown_.size(), items.size()});
            while (same < shown_.size() && same < items.size() && shown_[same] == items[same])
                ++same;
            hwnd_->itemsChangedFrom = items.size();
            while (static_cast<std::size_t>(count()) > same)
                delete takeItem(count() - 1);
            shown_.resize(same);
            for (std::size_t i = same; i < items.size(); ++i) {
                addItem(FromAnsi(items[i]));
                shown_.push_back(items[i]);
            }
            Mirror(WindowChange::ListSelection);
            break;
        }
        case WindowChange::ListSelection:
            if (hwnd_->selected >= 0 && hwnd_->selected < count()) {
                setCurrentRow(hwnd_->selected, QItemSelectionModel::ClearAndSelect);
                scrollToItem(item(hwnd_->selected));
            } else {
                clearSelection();
                setCurrentRow(-1, QItemSelectionModel::Clear);
            }
            break;
        default:
            ControlView::Mirror(what);
        }
    }

  protected:
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (obj != viewport())
            return QListWidget::eventFilter(obj, ev);
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (!(me->buttons() & Qt::LeftButton))
                return ev->type() != QEvent::MouseMove;
            QModelIndex index = indexAt(me->position().toPoint());
            // A click is a choice also on the entry already selected; a drag
            // over the entries chooses each one it reaches.
            bool press = ev->type() != QEvent::MouseMove;
            if (index.isValid() && hwnd_ && (press || index.row() != hwnd_->selected))
                sink_->Select(hwnd_, index.row());
            else if (hwnd_ && press && GetFocus() != hwnd_)
                sink_->Click(hwnd_); // a click beside the entries takes the focus
            return true;
        }
        case QEvent::MouseButtonRelease:
            return true;
        default:
            return QListWidget::eventFilter(obj, ev);
        }
    }

  private:
    std::vector<std::string> shown_; // the items as the widget shows them
};

// A control of a class the screen does not know: an empty area.
class BlankView : public QWidget, public ControlView {
  public:
    BlankView(InputSink* sink, HWND hwnd, QWidget* parent)
        : QWidget(parent), ControlView(sink, hwnd) {}
    QWidget* Widget() override { return this; }
};

} // namespace

void ControlView::Mirror(WindowChange what) {
    switch (what) {
    case WindowChange::Enabled:
        Widget()->setEnabled(hwnd_->enabled);
        break;
    case WindowChange::Visible:
        Widget()->setVisible(hwnd_->visible);
        break;
    default:
        break;
    }
}

void ControlView::MirrorAll() {
    for (WindowChange what :
         {WindowChange::Text, WindowChange::Enabled, WindowChange::Check, WindowChange::Pushed,
          WindowChange::ListItems, WindowChange::EditSelection, WindowChange::Visible})
        Mirror(what);
}

ControlView* CreateControlView(InputSink* sink, HWND c, const DialogUnits& units, QWidget* parent) {
    ControlView* view = nullptr;
    switch (c->kind) {
    case ControlKind::PushButton:
        view = new ButtonView(sink, c, parent);
        break;
    case ControlKind::CheckBox:
        view = new CheckView(sink, c, parent);
        break;
    case ControlKind::RadioButton:
        view = new RadioView(sink, c, parent);
        break;
    case ControlKind::GroupBox:
        view = new GroupView(sink, c, parent);
        break;
    case ControlKind::Static:
        view = new StaticView(sink, c, parent);
        break;
    case ControlKind::Frame:
    case ControlKind::Rect:
        view = new FrameView(sink, c, parent);
        break;
    case ControlKind::Icon:
        view = new IconView(sink, c, parent);
        break;
    case ControlKind::Edit:
        view = new EditView(sink, c, parent);
        break;
    case ControlKind::ListBox:
        view = new ListView(sink, c, parent);
        break;
    case ControlKind::None:
        view = new BlankView(sink, c, parent);
        break;
    }
    QRect r = units.ToPixels(c->dialogRect);
    if (c->kind == ControlKind::Icon)
        r.setSize(QSize(kIconSize, kIconSize));
    view->Widget()->setGeometry(r);
    view->MirrorAll();
    return view;
}
