/*
 * Shows the pages of a help book in a single window with a contents list, a word search and a text
 * browser. ShowHelpWindow finds the book, makes the window when there is none and calls Show,
 * which loads the book's titles and opens the page. The lists and the Contents button go through
 * Go, which sets the browser's source; the browser then fetches the HTML from the book. Links,
 * Back and Forward bypass Go, but their page changes also arrive at the sourceChanged handler,
 * which reports the page and moves the contents row.
 */
#include "platform/qt/help_window.h"

#include "platform/winhelp.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 4;          // between the calculator's window and the help's
constexpr int kLeastWidth = 560; // of the help window beside the calculator's

// The page name of a link inside the help: "stack.html#lift" -> "stack".
QString PageOf(const QUrl& url) {
    // The path excludes the fragment, so an anchor never becomes part of the name. A name without
    // a directory or ".html" passes unchanged.
    QString path = url.path();
    int slash = path.lastIndexOf('/');
    if (slash >= 0)
        path = path.mid(slash + 1);
    if (path.endsWith(".html", Qt::CaseInsensitive))
        path.chop(5);
    return path;
}

// A text browser that reads its pages from the help file.
class HelpBrowser : public QTextBrowser {
  public:
    explicit HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
        setOpenExternalLinks(true);
        setObjectName("helpPage");
    }
    // The book is borrowed, not copied, so it must outlive its use here.
    void SetBook(const HelpBook* book) { book_ = book; }

    // Pages are looked up by PageOf's name. Other resource types, names the book lacks and a
    // browser without a book go to Qt's own loader.
    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::HtmlResource && book_)
            if (const HelpPage* p = FindHelpPage(book_, PageOf(name).toStdString()))
                return QString::fromUtf8(p->html);
        return QTextBrowser::loadResource(type, name);
    }

  private:
    const HelpBook* book_ = nullptr;
};

class HelpWindow : public QWidget {
  public:
    HelpWindow() {
        setObjectName("helpWindow");
        setWindowFlag(Qt::Window);
        resize(820, 580);

        auto* contentsButton = new QPushButton(tr("&Contents"), this);
        auto* searchButton = new QPushButton(tr("&Search"), this);
        searchButton->setObjectName("helpSearchButton");
        back_ = new QPushButton(tr("&Back"), this);
        forward_ = new QPushButton(tr("&Forward"), this);
        auto* buttons = new QHBoxLayout;
        for (QPushButton* b : {contentsButton, searchButton, back_, forward_}) {
            b->setAutoDefault(false);
            buttons->addWidget(b);
        }
        buttons->addStretch();

        tabs_ = new QTabWidget(this);
        contents_ = new QListWidget(tabs_);
        contents_->setObjectName("helpContents");
        auto* searchPane = new QWidget(tabs_);
        auto* searchLayout = new QVBoxLayout(searchPane);
        searchLayout->setContentsMargins(4, 4, 4, 4);
        auto* label = new QLabel(tr("Type a &word:"), searchPane);
        key_ = new QLineEdit(searchPane);
        key_->setObjectName("helpSearchKey");
        label->setBuddy(key_);
        hits_ = new QListWidget(searchPane);
        hits_->setObjectName("helpSearchHits");
        searchLayout->addWidget(label);
        searchLayout->addWidget(key_);
        searchLayout->addWidget(hits_);
        tabs_->addTab(contents_, tr("Contents"));
        tabs_->addTab(searchPane, tr("Search"));
        // Titles are read whole: a long one wraps instead of being cut off.
        for (QListWidget* list : {contents_, hits_}) {
            list->setWordWrap(true);
            list->setTextElideMode(Qt::ElideNone);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setResizeMode(QListView::Adjust);
        }

        browser_ = new HelpBrowser(this);
        auto* split = new QSplitter(this);
        split->addWidget(tabs_);
        split->addWidget(browser_);
        split->setStretchFactor(1, 3);
        split->setSizes({240, 580});

        auto* layout = new QVBoxLayout(this);
        layout->addLayout(buttons);
        layout->addWidget(split, 1);

        // The search tab, chosen by its button, its tab or the keyboard,
        // is for typing a word.
        connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
            if (index == kSearchTab)
                key_->setFocus(Qt::OtherFocusReason);
        });
        connect(contentsButton, &QPushButton::clicked, this, [this] {
            tabs_->setCurrentIndex(0);
            if (book_)
                Go(QString::fromUtf8(book_->contents));
        });
        connect(searchButton, &QPushButton::clicked, this, [this] { OpenSearch(key_->text()); });
        connect(back_, &QPushButton::clicked, browser_, &QTextBrowser::backward);
        connect(forward_, &QPushButton::clicked, browser_, &QTextBrowser::forward);
        connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
        connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
        // The anchor is stripped before the page is reported and matched. A page that has no row
        // leaves the current row alone.
        connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
            QString page = PageOf(url);
            HelpViewerShowsPage(page.toStdString());
            for (int i = 0; i < contents_->count(); ++i)
                if (contents_->item(i)->data(Qt::UserRole).toString() == page) {
                    // Without the blocker the row change would come back through
                    // currentItemChanged as a request to navigate.
                    QSignalBlocker block(contents_);
                    contents_->setCurrentRow(i);
                }
        });
        // The item is null when the list loses its current row.
        connect(contents_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
            if (item)
                Go(item->data(Qt::UserRole).toString());
        });
        connect(key_, &QLineEdit::textChanged, this, &HelpWindow::FillHits);
        connect(key_, &QLineEdit::returnPressed, this, [this] {
            if (hits_->count() > 0)
                Go(hits_->item(0)->data(Qt::UserRole).toString());
        });
        // One gesture can raise both itemActivated and itemClicked; the second call finds the page
        // already shown and Go returns.
        connect(hits_, &QListWidget::itemActivated, this,
                [this](QListWidgetItem* item) { Go(item->data(Qt::UserRole).toString()); });
        connect(hits_, &QListWidget::itemClicked, this,
                [this](QListWidgetItem* item) { Go(item->data(Qt::UserRole).toString()); });
        // The browser's signals report later changes only, so the starting state is set by hand.
        back_->setEnabled(false);
        forward_->setEnabled(false);
    }

    void Show(QWidget* owner, const HelpBook* book, const std::string& page,
              const std::string* search) {
        // Books are compared by pointer: asking for the same one again keeps the history and the
        // contents list.
        if (book != book_) {
            book_ = book;
            browser_->SetBook(book);
            browser_->clearHistory();
            setWindowTitle(QString::fromUtf8(book->title));
            // Held to the end of this block, so clearing and refilling the list cannot open a page
            // before the requested one.
            QSignalBlocker block(contents_);
            contents_->clear();
            for (std::size_t i = 0; i < book->pageCount; ++i) {
                auto* item = new QListWidgetItem(QString::fromUtf8(book->pages[i].title));
                item->setData(Qt::UserRole, QString::fromUtf8(book->pages[i].name));
                contents_->addItem(item);
            }
        }
        Go(QString::fromUtf8(page.c_str()));
        // A null search shows the contents; an empty string still opens the search tab, with no
        // word in it.
        if (search)
            OpenSearch(QString::fromUtf8(search->c_str()));
        else
            tabs_->setCurrentIndex(0);
        // A window already on the screen stays where the person put it; one that was closed is
        // placed afresh.
        if (!isVisible() && owner)
            PlaceBy(owner->window());
        show();
        raise();
        activateWindow();
    }

  protected:
    // Closing only hides the window, so the next ShowHelpWindow reuses it with its book and
    // history. Escape arrives here too, through close().
    void closeEvent(QCloseEvent* event) override {
        HelpViewerClosed();
        QWidget::closeEvent(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            close();
            return;
        }
        QWidget::keyPressEvent(event);
    }

  private:
    // Must match the order of the addTab calls in the constructor.
    static constexpr int kSearchTab = 1;

    // Opens by owner's window, on its screen. The frame the desktop gives
    // the help window is taken to be as wide as the owner's.
    void PlaceBy(QWidget* owner) {
        QScreen* screen = owner->screen();
        if (!screen)
            return;
        setScreen(screen);
        const QRect frame = owner->frameGeometry(), client = owner->geometry();
        // PlaceBeside works with outer frames, while resize takes the client size. With borders of
        // 4 pixels on each side, a client 820 wide asks for 828, and the margins are taken off
        // again afterwards.
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        const QSize wanted = size().grownBy(margins);
        QRect at = PlaceBeside(frame, wanted, kLeastWidth, screen->availableGeometry());
        resize(at.size().shrunkBy(margins));
        move(at.topLeft());
    }

    void Go(const QString& page) {
        if (!book_ || page.isEmpty())
            return;
        // Names are compared without anchors, so asking for the page on show neither scrolls it
        // nor adds to the history.
        if (PageOf(browser_->source()) == page)
            return;
        browser_->setSource(QUrl(page + ".html"), QTextDocument::HtmlResource);
    }

    // setText signals only a changed text, so FillHits is called directly as well: the same word
    // may be searched in a different book.
    void OpenSearch(const QString& key) {
        tabs_->setCurrentIndex(kSearchTab);
        key_->setText(key);
        FillHits();
        key_->setFocus();
        key_->selectAll();
    }

    // Each row carries its page name in UserRole, which the click and Enter handlers pass to Go.
    void FillHits() {
        hits_->clear();
        if (!book_)
            return;
        for (auto& [word, page] : SearchHelp(book_, key_->text().toStdString())) {
            auto* item = new QListWidgetItem(QString::fromUtf8(word.c_str()) + QString(" \u2013 ") +
                                             QString::fromUtf8(page->title));
            item->setData(Qt::UserRole, QString::fromUtf8(page->name));
            hits_->addItem(item);
        }
    }

    const HelpBook* book_ = nullptr;
    QTabWidget* tabs_;
    QListWidget* contents_;
    QLineEdit* key_;
    QListWidget* hits_;
    HelpBrowser* browser_;
    QPushButton* back_;
    QPushButton* forward_;
};

// Becomes null by itself when the window is deleted, so the next request makes a new one.
QPointer<HelpWindow> g_window;

} // namespace

// An unknown file returns early and leaves an open help window as it was. The window has no Qt
// parent, so it does not go away with owner.
void ShowHelpWindow(QWidget* owner, const std::string& file, const std::string& page,
                    const std::string* search) {
    const HelpBook* book = FindHelpFile(file.c_str());
    if (!book)
        return;
    if (!g_window)
        g_window = new HelpWindow;
    g_window->Show(owner, book, page, search);
}

// Tries the right of owner, then the left, then centres over it, keeping within available. QRect's
// right() and bottom() are the last pixels inside, hence the additions of 1.
QRect PlaceBeside(const QRect& owner, QSize size, int leastWidth, const QRect& available) {
    size = size.boundedTo(available.size());
    // A window narrower than leastWidth needs only its own width.
    const int least = std::min(leastWidth, size.width());
    // Level with the owner, moved up where the bottom would leave the screen.
    const int top = std::clamp(owner.top(), available.top(),
                               std::max(available.top(), available.bottom() + 1 - size.height()));
    // With owner ending at 1299 and the screen at 1919, the room is 1919 - 1303 = 616. A window
    // wanting 828 is narrowed to 616 and starts at 1304.
    const int rightRoom = available.right() - (owner.right() + kGap);
    if (rightRoom >= least)
        return QRect(owner.right() + 1 + kGap, top, std::min(size.width(), rightRoom),
                     size.height());
    // The mirror case: owner at 700 on a screen starting at 0 leaves 696, so a wider window fills
    // 0 to 695.
    const int leftRoom = owner.left() - kGap - available.left();
    if (leftRoom >= least) {
        const int width = std::min(size.width(), leftRoom);
        return QRect(owner.left() - kGap - width, top, width, size.height());
    }
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires.
    const int left = std::clamp(owner.center().x() - size.width() / 2, available.left(),
                                std::max(available.left(), available.right() + 1 - size.width()));
    return QRect(QPoint(left, top), size);
}

// Does nothing when no window exists. Deletion does not run HelpWindow's closeEvent, so
// HelpViewerClosed is not called from here.
void CloseHelpWindow() {
    // The viewer's state is already closed; the next help opens a new window.
    delete g_window.data();
}

// Null until help is first shown and after CloseHelpWindow; a window that was merely closed is
// still returned, hidden.
QWidget* HelpWindowWidget() {
    return g_window.data();
}
