#include "platform/qt/top_window.h"

#include "platform/qt/beside_placement.h"
#include "platform/qt/look.h"
#include "platform/qt/text.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPainter>
#include <QScreen>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared: WS_BORDER alone
// gives a nonzero AND, yet the window has no title bar and becomes frameless.
Qt::WindowFlags FlagsOf(DWORD style, bool owned) {
    Qt::WindowFlags flags = owned ? Qt::Dialog : Qt::Window;
    if ((style & WS_CAPTION) != WS_CAPTION)
        return flags | Qt::FramelessWindowHint;
    // No maximize button and no sizing: the layout is the template's.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (style & WS_SYSMENU)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & WS_MINIMIZEBOX)
        flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// A menu item's text as Windows writes it, "Co&py\tCtrl+C": the text the
// item is named by, and the shortcut shown at its right, which is the item's
// shortcut (screen readers hear it as that). The window system takes the
// keys: the screen's filter lets no shortcut of Qt's act on them.
void SetItemText(QAction* action, const std::string& ansi) {
    const QString text = FromAnsi(ansi);
    const qsizetype tab = text.indexOf(u'\t');
    action->setText(tab < 0 ? text : text.left(tab));
    action->setShortcut(
        tab < 0 ? QKeySequence()
                : QKeySequence::fromString(text.mid(tab + 1), QKeySequence::PortableText));
}

} // namespace

TopWindow::TopWindow(InputSink* sink, HWND hwnd, TopWindow* owner, bool threeD)
    : QWidget(owner, FlagsOf(hwnd->style, owner != nullptr)), sink_(sink), hwnd_(hwnd),
      owner_(owner), threeD_(threeD) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window system gives the focus (TakeFocus, or a control's): a
    // click on the window's background leaves it where it is.
    setFocusPolicy(Qt::NoFocus);
    ApplyLook(this, threeD);
    setAutoFillBackground(true);
    if (hwnd->modal)
        setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);

    const DialogTemplate* tpl = hwnd->dialogTemplate;
    QFont font = TemplateFont(tpl);
    units_ = DialogUnits::Of(font);

    client_ = new QWidget(this);
    client_->setFont(font);
    client_->setAutoFillBackground(true);
    client_->setFixedSize(units_.X(hwnd->dialogRect.right - hwnd->dialogRect.left),
                          units_.Y(hwnd->dialogRect.bottom - hwnd->dialogRect.top));

    auto* layout = new QVBoxLayout(this);
    int fw = FrameWidth();
    layout->setContentsMargins(fw, fw, fw, fw);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (hwnd->menu) {
        BuildMenuBar();
        layout->setMenuBar(menuBar_);
    }
    layout->addWidget(client_, 0, Qt::AlignHCenter);
    // Holds the window wide enough for its title where the program draws
    // the title bar (FitTitle).
    titleWidth_ = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addItem(titleWidth_);

    for (HWND c : hwnd->children)
        controls_.push_back(CreateControlView(sink_, c, units_, client_));
    // An edit box is named by the text before it, its label, as screen
    // readers name it on Windows ("Path:" names the installer's path box).
    for (std::size_t i = 1; i < controls_.size(); ++i) {
        HWND edit = controls_[i]->Hwnd(), before = controls_[i - 1]->Hwnd();
        if (edit->kind != ControlKind::Edit || before->kind != ControlKind::Static ||
            before->text.empty())
            continue;
        if (auto* label = qobject_cast<QLabel*>(controls_[i - 1]->Widget()))
            label->setBuddy(controls_[i]->Widget());
    }

    Mirror(WindowChange::Text);
    Mirror(WindowChange::Enabled);
}

TopWindow::~TopWindow() = default;

// Serves both the layout margins and paintEvent, which must agree. WS_BORDER alone gives 1 and
// WS_DLGFRAME alone 4, but both together are WS_CAPTION and give 0. After Detach the style counts
// as 0, so no frame is painted.
int TopWindow::FrameWidth() const {
    DWORD style = hwnd_ ? hwnd_->style : 0;
    if ((style & WS_CAPTION) == WS_CAPTION)
        return 0; // the desktop draws the frame
    if ((style & DS_MODALFRAME) || (style & WS_DLGFRAME))
        return 4;
    return (style & WS_BORDER) ? 1 : 0;
}

void TopWindow::BuildMenuBar() {
    menuBar_ = new QMenuBar(this);
    menuBar_->setNativeMenuBar(false);
    menuActions_.clear();
    std::function<void(QWidget*, const std::vector<MenuItem>&)> add =
        [&](QWidget* into, const std::vector<MenuItem>& items) {
            for (const MenuItem& item : items) {
                QAction* action;
                if (item.flags & MF_POPUP) {
                    auto* menu = new QMenu(FromAnsi(item.text), into);
                    action = menu->menuAction();
                    into->addAction(action);
                    menuActions_.push_back(action);
                    if (into == menuBar_) {
                        // Opening a popup of the bar is the start of a menu
                        // selection, also when no item is chosen after it.
                        int index = static_cast<int>(menuBar_->actions().size()) - 1;
                        connect(menu, &QMenu::aboutToShow, this, [this, index] {
                            if (hwnd_)
                                sink_->OpenMenu(hwnd_, index);
                        });
                    }
                    add(menu, item.items);
                    continue;
                }
                action = new QAction(into);
                if (item.flags & MF_SEPARATOR) {
                    action->setSeparator(true);
                } else {
                    // The shortcut acts nowhere of itself: the window
                    // system takes the chord (Ctrl+C is the calculator's).
                    action->setShortcutContext(Qt::WidgetShortcut);
                    int id = item.id;
                    action->setData(id);
                    connect(action, &QAction::triggered, this, [this, id] {
                        if (hwnd_)
                            sink_->ChooseMenu(hwnd_, id);
                    });
                }
                into->addAction(action);
                menuActions_.push_back(action);
            }
        };
    add(menuBar_, hwnd_->menu->items);
    MirrorMenu();
}

// Searches depth first. popup is the title in the bar even when the item sits in a nested submenu;
// an entry directly in the bar is not found. Without a match both outputs keep their values.
bool TopWindow::FindMenuItem(int id, QAction*& popup, QAction*& item) const {
    if (!menuBar_)
        return false;
    std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                if (QAction* found = find(a->menu()))
                    return found;
            } else if (!a->isSeparator() && a->data().isValid() && a->data().toInt() == id) {
                return a;
            }
        }
        return nullptr;
    };
    for (QAction* top : menuBar_->actions())
        if (top->menu())
            if (QAction* found = find(top->menu())) {
                popup = top;
                item = found;
                return true;
            }
    return false;
}

void TopWindow::OpenMenuPopupFromKeyboard(int index) {
    if (!menuBar_ || index < 0 || index >= static_cast<int>(menuBar_->actions().size()))
        return;
    QAction* top = menuBar_->actions()[index];
    QMenu* menu = top->menu();
    if (!menu)
        return;
    activateWindow();
    menuBar_->setActiveAction(top);
    // As a menu opened from the keyboard: its first item chosen.
    for (QAction* a : menu->actions())
        if (!a->isSeparator() && a->isEnabled()) {
            menu->setActiveAction(a);
            break;
        }
}

void TopWindow::MirrorMenu() {
    if (!menuBar_ || !hwnd_->menu)
        return;
    std::size_t next = 0;
    bool same = true;
    std::function<void(const std::vector<MenuItem>&)> walk =
        [&](const std::vector<MenuItem>& items) {
            for (const MenuItem& item : items) {
                if (!same || next >= menuActions_.size()) {
                    same = false;
                    return;
                }
                QAction* action = menuActions_[next++];
                if (action->isSeparator() != ((item.flags & MF_SEPARATOR) != 0) ||
                    (action->menu() != nullptr) != ((item.flags & MF_POPUP) != 0)) {
                    same = false;
                    return;
                }
                if (!(item.flags & MF_SEPARATOR)) {
                    if (action->menu())
                        action->setText(FromAnsi(item.text));
                    else
                        SetItemText(action, item.text);
                    action->setEnabled(!(item.flags & (MF_GRAYED | MF_DISABLED)));
                }
                if (item.flags & MF_POPUP)
                    walk(item.items);
            }
        };
    walk(hwnd_->menu->items);
    if (same && next == menuActions_.size())
        return;
    // The menu changed its shape: build it again.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    QMenuBar* old = menuBar_;
    BuildMenuBar();
    layout->setMenuBar(menuBar_);
    menuBar_->show();
    old->deleteLater();
}

void TopWindow::Mirror(WindowChange what) {
    if (!hwnd_)
        return;
    switch (what) {
    case WindowChange::Text:
        setWindowTitle(FromAnsi(hwnd_->text));
        FitTitle();
        break;
    case WindowChange::Enabled:
        blocked_ = !hwnd_->enabled;
        break;
    case WindowChange::Visible:
        // A window shown without activation leaves the keyboard where it is.
        setAttribute(Qt::WA_ShowWithoutActivating, hwnd_->visible && hwnd_->shownInactive);
        if (!hwnd_->visible)
            hide();
        else if (!shownBefore_)
            ShowFirstTime();
        else
            show();
        break;
    case WindowChange::Menu:
        MirrorMenu();
        break;
    case WindowChange::Raised:
        if (isVisible())
            raise();
        break;
    case WindowChange::Focus:
        TakeFocus();
        break;
    default:
        break;
    }
}

void TopWindow::FitTitle() {
    // On Wayland the title bar is drawn by the program itself where the
    // compositor leaves the decorations to it (GNOME's, weston), with the
    // title centred and cut at the window's buttons: a title wider than
    // the window less the buttons at each side loses its end ("RPN
    // Scientific Calculat"). The window is made that much wider there, the
    // template's area centred in it. On X the window manager draws it.
    if (!titleWidth_ || !QGuiApplication::platformName().startsWith(QLatin1String("wayland")) ||
        (windowFlags() & Qt::FramelessWindowHint))
        return;
    // The buttons (three, with their spacing and margin) and the icon take
    // at most this much at each side, with some room to spare; the title is
    // measured in the application's font and in the 14-pixel one the
    // decorations use.
    constexpr int kButtonsSide = 100;
    QFont decoration = font();
    decoration.setPixelSize(14);
    const QString title = windowTitle();
    int text = std::max(QFontMetrics(font()).horizontalAdvance(title),
                        QFontMetrics(decoration).horizontalAdvance(title));
    int width = title.isEmpty() ? 0 : text + 2 * kButtonsSide;
    titleWidth_->changeSize(width, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout()->invalidate();
}

void TopWindow::ShowFirstTime() {
    shownBefore_ = true;
    if (owner_ && owner_->isVisible() && hwnd_ && hwnd_->besideOwner) {
        // Beside the owner, on its screen, over neither the owner nor the
        // owner's other windows that stand beside it. The frame the desktop
        // gives this window is taken to be as wide as the owner's.
        layout()->activate();
        QSize size = sizeHint().expandedTo(minimumSize());
        if (QScreen* screen = owner_->screen()) {
            const QRect frame = owner_->frameGeometry(), client = owner_->geometry();
            const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                                   frame.right() - client.right(),
                                   frame.bottom() - client.bottom());
            std::vector<QRect> taken;
            for (QObject* child : owner_->children())
                if (auto* other = qobject_cast<TopWindow*>(child);
                    other && other != this && other->isVisible() && other->Hwnd() &&
                    other->Hwnd()->besideOwner)
                    taken.push_back(other->frameGeometry());
            QRect at =
                PlaceBesideOthers(frame, taken, size.grownBy(margins), screen->availableGeometry());
            move(at.topLeft());
        }
    } else if (owner_ && owner_->isVisible()) {
        // Centred over the owner across. Down, a template that gives a
        // position stands where it says in the owner's client area (as on
        // Windows), so that a dialog placed below the calculator's display
        // line leaves the result it shows in view; one at 0 is centred.
        layout()->activate();
        QSize size = sizeHint().expandedTo(minimumSize());
        QRect over = owner_->geometry();
        QPoint at(over.center().x() - size.width() / 2, over.center().y() - size.height() / 2);
        const DialogTemplate* tpl = hwnd_ ? hwnd_->dialogTemplate : nullptr;
        if (tpl && tpl->y > 0 && owner_->Client())
            at.setY(owner_->Client()->mapToGlobal(QPoint(0, owner_->Units().Y(tpl->y))).y());
        if (QScreen* screen = owner_->screen()) {
            QRect avail = screen->availableGeometry();
            at.setX(std::clamp(at.x(), avail.left(),
                               std::max(avail.left(), avail.right() - size.width())));
            at.setY(std::clamp(at.y(), avail.top(),
                               std::max(avail.top(), avail.bottom() - size.height())));
        }
        move(at);
    }
    show();
    raise();
    if (!hwnd_ || !hwnd_->shownInactive)
        activateWindow();
}

void TopWindow::TakeFocus() {
    if (!isVisible())
        return;
    // setFocus in an inactive window takes effect only once that window is active. It works
    // despite the NoFocus policy, which governs clicks and tabbing.
    if (!isActiveWindow())
        activateWindow();
    setFocus(Qt::OtherFocusReason);
}

// Has to run before the record goes away, as Qt can still deliver events and signals until the
// widget is deleted.
void TopWindow::Detach() {
    hwnd_ = nullptr;
    for (ControlView* c : controls_)
        c->Detach();
}

void TopWindow::closeEvent(QCloseEvent* event) {
    // The window system decides: the close goes to the window's system menu.
    event->ignore();
    // A disabled window, such as the owner of a modal dialog, drops the request.
    if (hwnd_ && !blocked_)
        sink_->Close(hwnd_);
}

void TopWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The dialogs of child style (an installer's, inside its frame window)
    // move with this window as child windows do: opened over it before the
    // window manager placed it, they stay over it where it puts it.
    const QPoint by = event->pos() - event->oldPos();
    if (by.isNull())
        return;
    for (QObject* child : children())
        if (auto* other = qobject_cast<TopWindow*>(child);
            other && other->Hwnd() && (other->Hwnd()->style & WS_CHILD) && other->shownBefore_)
            other->move(other->pos() + by);
}

void TopWindow::paintEvent(QPaintEvent* event) {
    int fw = FrameWidth();
    if (fw == 0)
        return QWidget::paintEvent(event);
    QPainter p(this);
    const QPalette& pal = palette();
    const QColor outline = OutlineColour(pal);
    if (fw > 1) {
        QBrush face = pal.button();
        DrawFrame(&p, rect(),
                  {{outline, outline}, {pal.color(QPalette::Light), pal.color(QPalette::Dark)}},
                  &face);
    } else {
        DrawFrame(&p, rect(), {{outline, outline}});
    }
}
