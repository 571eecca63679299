// Another program's clipboard on X11, asked on a connection of our own: what
// each kind of owner offers decides the paste state, and of a text no more
// is read than asked for, a long one sent in pieces included. On a private
// Xvfb of the test process, with xclip and small owners of the test's own.
#include "platform/qt/x11_selection.h"
#include "tests/private_x_server.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using Offer = X11Selection::Offer;

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(r);
    return a;
}

// Who holds the clipboard now (XCB_WINDOW_NONE for nobody).
xcb_window_t Owner(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    xcb_window_t owner = XCB_WINDOW_NONE;
    if (!xcb_connection_has_error(c)) {
        auto* r = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, Atom(c, "CLIPBOARD")),
                                                nullptr);
        owner = r ? r->owner : xcb_window_t{XCB_WINDOW_NONE};
        std::free(r);
    }
    xcb_disconnect(c);
    return owner;
}

// A clipboard owner of the test's own, on a thread: it answers the targets
// it has (each with its data, in one piece) and refuses the others; a mute
// one answers nothing at all.
class TestOwner {
  public:
    TestOwner(const std::string& display, std::map<std::string, std::string> data, bool mute)
        : conn_(xcb_connect(display.c_str(), nullptr)) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data;
        window_ = xcb_generate_id(conn_);
        xcb_create_window(conn_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (auto& [name, bytes] : data)
            data_[Atom(conn_, name.c_str())] = {name, bytes};
        targets_ = Atom(conn_, "TARGETS");
        xcb_set_selection_owner(conn_, window_, Atom(conn_, "CLIPBOARD"), XCB_CURRENT_TIME);
        xcb_flush(conn_);
        thread_ = std::thread([this, mute] { Serve(mute); });
    }
    ~TestOwner() {
        stop_ = true;
        thread_.join();
        xcb_disconnect(conn_);
    }

  private:
    struct Data {
        std::string name, bytes;
    };
    void Serve(bool mute) {
        while (!stop_) {
            xcb_generic_event_t* e = xcb_poll_for_event(conn_);
            if (!e) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            if ((e->response_type & 0x7F) == XCB_SELECTION_REQUEST && !mute)
                Answer(*reinterpret_cast<xcb_selection_request_event_t*>(e));
            std::free(e);
        }
    }
    void Answer(const xcb_selection_request_event_t& r) {
        xcb_atom_t property = XCB_ATOM_NONE;
        if (r.target == targets_ && data_.count(targets_) == 0) {
            std::vector<xcb_atom_t> list{targets_};
            for (auto& [atom, d] : data_)
                list.push_back(atom);
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, r.property,
                                XCB_ATOM_ATOM, 32, list.size(), list.data());
            property = r.property;
        } else if (auto it = data_.find(r.target); it != data_.end() && it->second.name != "-") {
            xcb_change_property(conn_, XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target, 8,
                                it->second.bytes.size(), it->second.bytes.data());
            property = r.property;
        }
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.requestor = r.requestor;
        n.selection = r.selection;
        n.target = r.target;
        n.property = property;
        n.time = r.time;
        xcb_send_event(conn_, 0, r.requestor, 0, reinterpret_cast<const char*>(&n));
        xcb_flush(conn_);
    }

    xcb_connection_t* conn_;
    xcb_window_t window_ = 0;
    xcb_atom_t targets_ = 0;
    std::map<xcb_atom_t, Data> data_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class X11SelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        display_ = PrivateXServer::Get().Display();
        if (display_.empty())
            GTEST_SKIP() << "no X server (Xvfb)";
    }
    void TearDown() override {
        for (pid_t pid : xclips_) {
            ::kill(pid, SIGTERM);
            int status = 0;
            ::waitpid(pid, &status, 0);
        }
    }
    // xclip takes the clipboard with text, offered as target.
    void Xclip(const std::string& text, const char* target = nullptr) {
        if (::access("/usr/bin/xclip", X_OK) != 0)
            GTEST_SKIP() << "xclip is not installed";
        const xcb_window_t before = Owner(display_);
        int in[2];
        ASSERT_EQ(::pipe(in), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        std::string displayArg = display_;
        std::vector<std::string> args = {"xclip",      "-quiet",    "-display", displayArg,
                                         "-selection", "clipboard", "-in"};
        if (target) {
            args.push_back("-target");
            args.push_back(target);
        }
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        xclips_.push_back(pid);
        for (std::size_t done = 0; done < text.size();) {
            ssize_t n = ::write(in[1], text.data() + done, text.size() - done);
            ASSERT_GT(n, 0);
            done += static_cast<std::size_t>(n);
        }
        ::close(in[1]);
        // It owns the clipboard once it has read all of its input.
        for (int k = 0; k < 1000 && Owner(display_) == before; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(Owner(display_), before) << "xclip did not take the clipboard";
    }

    std::string display_;
    std::vector<pid_t> xclips_;
};

TEST_F(X11SelectionTest, NobodysClipboardOffersNothing) {
    X11Selection reader(display_);
    ASSERT_TRUE(reader.Connected());
    if (Owner(display_) != XCB_WINDOW_NONE)
        GTEST_SKIP() << "another test holds the clipboard";
    EXPECT_EQ(reader.Offered(), Offer::Nothing);
    std::string bytes;
    bool utf8 = false;
    EXPECT_FALSE(reader.TextStart(100, bytes, utf8));
}

// What the owner names among its targets decides; nothing is converted but
// the list.
TEST_F(X11SelectionTest, TheTargetsDecideWhetherTextIsOffered) {
    const struct {
        const char* target;
        Offer offer;
        bool utf8;
    } cases[] = {
        {nullptr, Offer::Text, true}, // xclip's own: UTF8_STRING
        {"UTF8_STRING", Offer::Text, true},
        {"STRING", Offer::Text, false},
        {"text/plain;charset=utf-8", Offer::Text, true},
        {"image/png", Offer::Other, true},
    };
    X11Selection reader(display_);
    for (const auto& c : cases) {
        Xclip("1.5", c.target);
        EXPECT_EQ(reader.Offered(), c.offer) << (c.target ? c.target : "(xclip's own)");
        std::string bytes;
        bool utf8 = !c.utf8;
        if (c.offer == Offer::Text) {
            ASSERT_TRUE(reader.TextStart(100, bytes, utf8));
            EXPECT_EQ(bytes, "1.5");
            EXPECT_EQ(utf8, c.utf8) << (c.target ? c.target : "(xclip's own)");
        }
    }
}

TEST_F(X11SelectionTest, OnlyTheStartOfTheTextIsRead) {
    X11Selection reader(display_);
    Xclip("123456789012345678901234567890");
    std::string bytes;
    bool utf8 = false;
    ASSERT_TRUE(reader.TextStart(7, bytes, utf8));
    EXPECT_EQ(bytes, "1234567");
    ASSERT_TRUE(reader.TextStart(0, bytes, utf8));
    EXPECT_EQ(bytes, "");
}

// A text beyond what one request carries comes in pieces (INCR): the start
// is taken, the rest let go unread, and the owner then serves the next
// request as before.
TEST_F(X11SelectionTest, ALongTextInPiecesIsTakenInPartAndTheOwnerGoesOn) {
    std::string text(6 << 20, '7');
    text.replace(0, 4, "2,5x");
    Xclip(text);
    X11Selection reader(display_);
    EXPECT_EQ(reader.Offered(), Offer::Text);
    for (int k = 0; k < 2; ++k) {
        std::string bytes;
        bool utf8 = false;
        ASSERT_TRUE(reader.TextStart(204, bytes, utf8)) << "request " << k + 1;
        EXPECT_EQ(bytes.size(), 204u);
        EXPECT_EQ(bytes.substr(0, 5), "2,5x7");
    }
}

// An owner that names no TARGETS (or does not answer) may still have text:
// it counts as offering some, and the text is asked for in each form.
TEST_F(X11SelectionTest, AnOwnerWithoutTargetsIsAskedForEachForm) {
    TestOwner owner(display_, {{"TARGETS", "-"}, {"STRING", "caf\xE9"}}, false);
    X11Selection reader(display_);
    EXPECT_EQ(reader.Offered(), Offer::Unknown);
    std::string bytes;
    bool utf8 = true;
    ASSERT_TRUE(reader.TextStart(100, bytes, utf8));
    EXPECT_EQ(bytes, "caf\xE9");
    EXPECT_FALSE(utf8);
}

TEST_F(X11SelectionTest, AnOwnerThatDoesNotAnswerIsGivenUp) {
    TestOwner owner(display_, {{"UTF8_STRING", "1"}}, true);
    X11Selection reader(display_);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(reader.Offered(), Offer::Unknown);
    std::string bytes;
    bool utf8 = false;
    EXPECT_FALSE(reader.TextStart(100, bytes, utf8));
    // One wait for each question: the text is not asked for in every form.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
}

TEST_F(X11SelectionTest, NoDisplayNoConnection) {
    X11Selection reader(":9999");
    EXPECT_FALSE(reader.Connected());
    EXPECT_EQ(reader.Offered(), Offer::Unknown);
    std::string bytes;
    bool utf8 = false;
    EXPECT_FALSE(reader.TextStart(10, bytes, utf8));
}

} // namespace
