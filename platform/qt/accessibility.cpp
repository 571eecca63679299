/*
 * Supplies the objects through which Qt tells screen readers about the program's windows and
 * controls. InstallAccessibility registers Factory, which chooses an object from the widget's type
 * and the control's record, or returns null to leave the widget to Qt. The objects hold no copies
 * of names, values or check states: they go back to the HWND record when asked, so an answer shows
 * the record as it is at that moment. Where the record is gone they fall back to Qt's answer, a
 * default or an empty text.
 */
#include "platform/qt/accessibility.h"

#include "platform/accessibility.h"
#include "platform/qt/accessible_names.h"
#include "platform/qt/controls.h"
#include "platform/qt/keymap.h"
#include "platform/qt/text.h"
#include "platform/qt/top_window.h"

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QKeySequence>
#include <QPushButton>

namespace {

class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(TopWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        HWND h = Hwnd();
        // An owner, a parent or the modal flag is each enough for a dialog. Because this is worked
        // out at each call, the role follows a change in the record.
        return h && (h->owner || h->parent || h->modal) ? QAccessible::Dialog : QAccessible::Window;
    }
    QString text(QAccessible::Text t) const override {
        HWND h = Hwnd();
        if (t != QAccessible::Name || !h)
            return QAccessibleWidget::text(t);
        // The sources are tried in order: the caption, the program's description, then the first
        // group box with a text. Only the group box's text loses its mnemonic marker, so "&Base
        // Mode" is heard as "Base Mode".
        if (!h->text.empty())
            return FromAnsi(h->text);
        if (AccessibleDescription d; DescribeForScreenReader(h, &d) && !d.name.empty())
            return FromAnsi(d.name);
        for (HWND c : h->children)
            if (IsWindow(c) && c->kind == ControlKind::GroupBox && !c->text.empty())
                return StripMnemonic(FromAnsi(c->text));
        return QString();
    }

  private:
    HWND Hwnd() const { return static_cast<TopWindow*>(widget())->Hwnd(); }
};

class ButtonAccessible : public QAccessibleWidget {
  public:
    ButtonAccessible(QAbstractButton* button, ControlView* view)
        : QAccessibleWidget(button, QAccessible::Button), view_(view) {}

    QAccessible::Role role() const override {
        switch (Kind()) {
        case ControlKind::RadioButton:
            return QAccessible::RadioButton;
        case ControlKind::CheckBox:
            return QAccessible::CheckBox;
        default:
            return QAccessible::Button;
        }
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        QAbstractButton* b = Button();
        if (Kind() == ControlKind::PushButton) {
            s.pressed = b->isDown();
            if (auto* push = qobject_cast<QPushButton*>(b))
                s.defaultButton = push->isDefault();
        } else {
            // The check comes from the record and not from the widget, because the window system
            // owns it. A check of 2 sets the mixed state and leaves checked false.
            HWND h = view_->Hwnd();
            s.checkable = true;
            s.checked = h && h->check == BST_CHECKED;
            s.checkStateMixed = h && h->check == 2;
        }
        return s;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return ButtonAccessibleName(Button()->text());
        case QAccessible::Accelerator:
            return Shortcut();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override {
        return QStringList{Action()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // A disabled button is not clicked: its action goes on to Qt's handler like any other
        // name. The name has to be compared with Action(), since a check box offers toggle where
        // the others offer press.
        if (name == Action() && Button()->isEnabled())
            Button()->click(); // a click, which the window system takes as the mouse's
        else
            QAccessibleWidget::doAction(name);
    }
    QStringList keyBindingsForAction(const QString& name) const override {
        QString key = Shortcut();
        if (name == Action() && !key.isEmpty())
            return {key};
        return QAccessibleWidget::keyBindingsForAction(name);
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
    // Without a record the button counts as a push button, so role() and state() still have an
    // answer.
    ControlKind Kind() const {
        HWND h = view_->Hwnd();
        return h ? h->kind : ControlKind::PushButton;
    }
    QString Action() const {
        return Kind() == ControlKind::CheckBox ? toggleAction() : pressAction();
    }
    QString Shortcut() const {
        HWND h = view_->Hwnd();
        AccessibleDescription d;
        // The program's own key wins, and a shortcutVk of 0 means that it gave none. Otherwise the
        // drawn text decides: "&OK" gives "Alt+O", and a text without a mnemonic gives an empty
        // string, which keyBindingsForAction takes as no key.
        if (h && DescribeForScreenReader(h, &d) && d.shortcutVk != 0)
            return KeyName(d.shortcutVk, d.shortcutShift);
        // In a dialog the underlined letter presses it, with Alt.
        return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::PortableText);
    }

    // Borrowed, not owned. Its Hwnd() can be null, so it is tested before each use.
    ControlView* view_;
};

// A read-only text whose value the program gives: the display line.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ReadOnlyTextAccessible(QWidget* widget, ControlView* view)
        : QAccessibleWidget(widget, QAccessible::EditableText), view_(view) {}

    // Qt reaches the text functions only through this call. The cast matters because the result
    // travels as void*: it has to point at the second base class, not at the start of the object.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The role is that of an editable text, so the state has to say that this one cannot be
        // changed.
        s.readOnly = true;
        s.editable = false;
        s.multiLine = false;
        return s;
    }
    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return Described().first;
        case QAccessible::Value:
            return Described().second;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The text is the value; there is no caret and no selection.
    QString text(int start, int end) const override { return Value().mid(start, end - start); }
    // Counts the same string that text(start, end) cuts from. For the value "12.5" the count is 4,
    // and text(0, 2) is "12".
    int characterCount() const override { return static_cast<int>(Value().size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

  private:
    // Name and value come from one description. Without a record or a description both are empty.
    std::pair<QString, QString> Described() const {
        HWND h = view_->Hwnd();
        AccessibleDescription d;
        if (!h || !DescribeForScreenReader(h, &d))
            return {};
        return {FromAnsi(d.name), FromAnsi(d.value)};
    }
    QString Value() const { return Described().second; }

    ControlView* view_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    if (auto* window = qobject_cast<TopWindow*>(object))
        return new WindowAccessible(window);
    // ControlView is no QObject, so qobject_cast cannot find it; dynamic_cast crosses from the
    // widget's QObject side to its ControlView side. The kind is read from the record, hence the
    // test for a null Hwnd().
    auto* view = dynamic_cast<ControlView*>(object);
    if (!view || !view->Hwnd())
        return nullptr;
    switch (view->Hwnd()->kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        // ButtonAccessible casts its widget to QAbstractButton without a check, so the type is
        // tested here first.
        if (auto* button = qobject_cast<QAbstractButton*>(view->Widget()))
            return new ButtonAccessible(button, view);
        return nullptr;
    case ControlKind::GroupBox:
        return new QAccessibleWidget(view->Widget(), QAccessible::Grouping);
    case ControlKind::Static: {
        AccessibleDescription d;
        // Only a static text described as read-only gets the text interface; other labels stay
        // with Qt's own object.
        if (DescribeForScreenReader(view->Hwnd(), &d) && d.readOnlyText)
            return new ReadOnlyTextAccessible(view->Widget(), view);
        return nullptr;
    }
    default:
        return nullptr;
    }
}

} // namespace

void InstallAccessibility() {
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(Factory);
}
