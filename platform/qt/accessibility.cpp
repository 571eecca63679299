/*
 * Gives Qt the accessible objects for top-level windows, buttons, group boxes and the static texts
 * the program describes. InstallAccessibility registers Factory; Qt then hands it an object, and
 * it picks a class by the kind in the control's window record (HWND), or returns nullptr to leave
 * the object to Qt. The objects store no names or states: they read the widget, the record or the
 * program's description when a question comes. Control ids in a description are turned into the
 * accessible objects of sibling controls, for relations and descriptions.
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
#include <QLabel>
#include <QPushButton>

namespace {

class WindowAccessible : public QAccessibleWidget {
  public:
    explicit WindowAccessible(TopWindow* window) : QAccessibleWidget(window, QAccessible::Window) {}

    QAccessible::Role role() const override {
        HWND h = Hwnd();
        // With the record gone this falls back to a plain window instead of reading through a null
        // handle.
        return h && (h->owner || h->parent || h->modal) ? QAccessible::Dialog : QAccessible::Window;
    }
    QString text(QAccessible::Text t) const override {
        HWND h = Hwnd();
        if (t != QAccessible::Name || !h)
            return QAccessibleWidget::text(t);
        if (!h->text.empty())
            return FromAnsi(h->text);
        // A description that succeeds but has an empty name does not count, and the search goes on
        // to the group boxes.
        if (AccessibleDescription d; DescribeForScreenReader(h, &d) && !d.name.empty())
            return FromAnsi(d.name);
        // The first live group box with a text wins, in the order of the children. Its text still
        // carries the mnemonic marker, so "Base &Mode" has to become "Base Mode".
        for (HWND c : h->children)
            if (IsWindow(c) && c->kind == ControlKind::GroupBox && !c->text.empty())
                return StripMnemonic(FromAnsi(c->text));
        return QString();
    }

  private:
    HWND Hwnd() const { return static_cast<TopWindow*>(widget())->Hwnd(); }
};

// The program's description of view's control; an empty one where it has
// none (or the control is gone).
AccessibleDescription DescriptionOf(ControlView* view) {
    AccessibleDescription d;
    // Whatever a failed call left in d is dropped, because callers test only the fields and never
    // learn whether the call succeeded.
    if (HWND h = view->Hwnd(); !h || !DescribeForScreenReader(h, &d))
        d = AccessibleDescription{};
    return d;
}

// The accessible object of control id of the dialog that holds view's
// control (nullptr for none).
QAccessibleInterface* SiblingAccessible(ControlView* view, int id) {
    HWND h = view->Hwnd();
    // An id of 0 in a description means no control, so callers pass the field on untested.
    if (!h || id == 0 || !h->parent)
        return nullptr;
    HWND sibling = GetDlgItem(h->parent, id);
    if (!sibling)
        return nullptr;
    QWidget* own = view->Widget();
    // The id has given a record; now the view showing that record is sought among the widgets
    // beside this one. ControlView is no QObject, hence the dynamic_cast. A view whose record is
    // gone has a null handle and cannot match, since sibling is not null.
    for (QObject* child : own->parentWidget()->children())
        if (auto* other = dynamic_cast<ControlView*>(child); other && other->Hwnd() == sibling)
            return QAccessible::queryAccessibleInterface(other->Widget());
    return nullptr;
}

// The relations the program gives a control: it labels one control, or a
// control labels it.
QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
DescribedRelations(ControlView* view, QAccessible::Relation match) {
    // The flag in a pair says what the other object is to this one: with labelFor set to 5,
    // control 5 is returned as Labelled. match is a mask, so both relations can be asked for at
    // once.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> out;
    const AccessibleDescription d = DescriptionOf(view);
    if (match & QAccessible::Labelled)
        if (QAccessibleInterface* labelled = SiblingAccessible(view, d.labelFor))
            out.append({labelled, QAccessible::Labelled});
    if (match & QAccessible::Label)
        if (QAccessibleInterface* label = SiblingAccessible(view, d.labelledBy))
            out.append({label, QAccessible::Label});
    return out;
}

class ButtonAccessible : public QAccessibleWidget {
  public:
    ButtonAccessible(QAbstractButton* button, ControlView* view)
        : QAccessibleWidget(button, QAccessible::Button), view_(view) {}

    QAccessible::Role role() const override {
        // Kind gives PushButton when the record is gone, so that case ends in the default too.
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
            // The check comes from the record, because the window system owns it and the widget
            // only mirrors it. The value 2 is the third state, which CheckView shows as partially
            // checked: it gives checked false and checkStateMixed true.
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
        case QAccessible::Description:
            // The text of the control that describes it (the value that a
            // choice of the Statistics dialog chooses).
            if (QAccessibleInterface* d = Described())
                return d->text(QAccessible::Name);
            return QAccessibleWidget::text(t);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        out += DescribedRelations(view_, match);
        return out;
    }

    QStringList actionNames() const override {
        return QStringList{Action()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        // click() emits clicked, which the view passes to InputSink::Click, so the program's own
        // handling runs and the check changes there. The action of a disabled button goes to the
        // base class instead.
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
    QAccessibleInterface* Described() const {
        return SiblingAccessible(view_, DescriptionOf(view_).describedBy);
    }
    ControlKind Kind() const {
        HWND h = view_->Hwnd();
        return h ? h->kind : ControlKind::PushButton;
    }
    QString Action() const {
        // A radio button is pressed, not toggled. actionNames, doAction and keyBindingsForAction
        // must agree on this name, so they take it from here.
        return Kind() == ControlKind::CheckBox ? toggleAction() : pressAction();
    }
    QString Shortcut() const {
        // The program's key wins over the mnemonic. Without one, "&Hex" gives "Alt+H", and a text
        // with no marker gives an empty string, which keyBindingsForAction takes as no binding.
        if (const AccessibleDescription d = DescriptionOf(view_); d.shortcutVk != 0)
            return KeyName(d.shortcutVk, d.shortcutShift);
        // In a dialog the underlined letter presses it, with Alt.
        return QKeySequence::mnemonic(Button()->text()).toString(QKeySequence::PortableText);
    }

    // Not owned: the view and the widget are one object, seen through another base class.
    ControlView* view_;
};

// A static text that another control labels (a value of the Statistics
// dialog, labelled by its choice): its name is its text, as a label's.
class LabelledTextAccessible : public QAccessibleWidget {
  public:
    LabelledTextAccessible(QWidget* widget, ControlView* view)
        : QAccessibleWidget(widget, QAccessible::StaticText), view_(view) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // StaticView sets a name of its own only where the text reads otherwise, so "x²" is
            // heard as "x squared"; other labels fall through to their text.
            if (!widget()->accessibleName().isEmpty())
                return widget()->accessibleName();
            if (auto* label = qobject_cast<QLabel*>(widget()))
                return label->text();
        }
        return QAccessibleWidget::text(t);
    }
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto out = QAccessibleWidget::relations(match);
        out += DescribedRelations(view_, match);
        return out;
    }

  private:
    ControlView* view_;
};

// A read-only text whose value the program gives: the display line.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ReadOnlyTextAccessible(QWidget* widget, ControlView* view)
        : QAccessibleWidget(widget, QAccessible::EditableText), view_(view) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The cast matters: Qt turns the void pointer straight back into a
        // QAccessibleTextInterface, which is the second base and lies at another address than this
        // object's start.
        if (t == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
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
    // Offsets count UTF-16 units and the end is exclusive: of "12.5", text(1, 3) is "2.".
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
    // No attributes are reported, and the run they would cover is empty, starting and ending at
    // offset.
    QString attributes(int offset, int* start, int* end) const override {
        *start = *end = offset;
        return QString();
    }

  private:
    // Asked anew each time, so name, value and character count follow the program without any
    // update call.
    std::pair<QString, QString> Described() const {
        const AccessibleDescription d = DescriptionOf(view_);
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
    auto* view = dynamic_cast<ControlView*>(object);
    // A view whose record is already gone has no kind to choose by.
    if (!view || !view->Hwnd())
        return nullptr;
    switch (view->Hwnd()->kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
        if (auto* button = qobject_cast<QAbstractButton*>(view->Widget()))
            return new ButtonAccessible(button, view);
        return nullptr;
    case ControlKind::GroupBox:
        // The name comes from the base class, which reads the accessible name that GroupView sets
        // with the marker stripped.
        return new QAccessibleWidget(view->Widget(), QAccessible::Grouping);
    case ControlKind::Static: {
        // The description at this moment fixes the class, because Qt keeps the object it gets for
        // the widget's lifetime. A text that is both read-only and labelled becomes a read-only
        // text.
        const AccessibleDescription d = DescriptionOf(view);
        if (d.readOnlyText)
            return new ReadOnlyTextAccessible(view->Widget(), view);
        if (d.labelledBy != 0)
            return new LabelledTextAccessible(view->Widget(), view);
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
    // Qt asks the factory installed last first. This must therefore run after the QApplication
    // exists, which installs Qt's own widget factory; otherwise that one would answer for the
    // widgets before Factory is asked.
    QAccessible::installFactory(Factory);
}
