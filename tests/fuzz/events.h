// Random input events for the fuzz targets and the soak: command codes,
// keyboard keys with scan codes and Shift, menu items, private messages,
// dialog clicks and list selections, clipboard changes.
#pragma once

#include "harness.h"

#include "platform/clipboard.h"
#include "platform/window_object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

inline constexpr int kCodes[] = {81,  88, 78,  89, 86, 77,  84, 76,  82,   73,   79,  65,
                                 13,  85, 71,  69, 8,  216, 55, 56,  57,   111,  317, 52,
                                 53,  54, 106, 17, 49, 50,  51, 109, 4444, 48,   110, 136,
                                 107, 80, 83,  72, 74, 91,  87, 90,  16,   8888, 3,   70};
inline constexpr int kParams[] = {0,    1,    2,    3,    201,  602,   603,  207,  208,  209,  210,
                                  802,  1101, 803,  601,  605,  608,   609,  1001, 1002, 1004, 1005,
                                  1006, 1801, 1802, 1803, 1804, 1805,  1806, 1807, 1808, 1809, 1810,
                                  1811, 1812, 1813, 1814, 1815, 1816,  1817, 1818, 1819, 1820, 1821,
                                  1822, 1823, 1824, 1825, -1,   32767, 65535};

template <typename Source> LPARAM Param(Source& in) {
    std::uint8_t b = in.Byte();
    if (b < 200)
        return kParams[b % (sizeof kParams / sizeof kParams[0])];
    return static_cast<LPARAM>(static_cast<std::int32_t>(in.Word() | (in.Word() << 16)));
}

inline void Key(HWND to, UINT msg, int vk, int scan) {
    LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
    if (msg == WM_KEYUP)
        data |= 3L << 30;
    PostMessage(to, msg, static_cast<WPARAM>(vk), data);
}

// The texts that WM_USER+5 points to.
inline std::string g_label, g_number;

// Program files that a file-open dialog may be answered with (the soak
// writes some); with none, that answer is Cancel.
inline std::vector<std::string> g_programFiles;

// One input event read from the source (fuzz::Bytes or a generator with the
// same Byte, Word and Text), delivered to the window in front.

template <typename Source> void Event(Source& in, MemoryScreen& screen) {
    HWND main = MainWindow();
    HWND front = FrontWindow();
    if (!main || !front)
        return;
    switch (in.Byte() % 10) {
    case 0:
        PostMessage(main, WM_COMMAND, kCodes[in.Byte() % (sizeof kCodes / sizeof kCodes[0])], 0);
        break;
    case 1:
        PostMessage(main, WM_COMMAND, in.Word(), 0);
        break;
    case 2:
    case 3: {
        int vk = in.Byte();
        std::uint8_t s = in.Byte();
        static constexpr int scans[] = {0x09, 0x0C, 0x0D, 0x34, 0x35};
        int scan = s < 128   ? static_cast<int>(MapVirtualKeyToScan(static_cast<UINT>(vk)))
                   : s < 200 ? scans[s % 5]
                             : s;
        bool shift = in.Byte() & 1;
        int halves = in.Byte() % 4; // both, down only, up only, both
        if (shift)
            Key(front, WM_KEYDOWN, VK_SHIFT, 0x2A);
        if (halves != 2)
            Key(front, WM_KEYDOWN, vk, scan);
        if (halves != 1)
            Key(front, WM_KEYUP, vk, scan);
        if (shift)
            Key(front, WM_KEYUP, VK_SHIFT, 0x2A);
        break;
    }
    case 4: {
        static constexpr int items[] = {80, 83, 74, 91, 87, 90};
        std::uint8_t b = in.Byte();
        ChooseMenuItem(main, b < 200 ? items[b % 6] : in.Word());
        break;
    }
    case 5: {
        int n = in.Byte() % 11;
        if (n == 5) {
            g_label = in.Text(20);
            g_number = in.Text(60);
            SendMessage(main, WM_USER + 5, reinterpret_cast<WPARAM>(g_label.c_str()),
                        reinterpret_cast<LPARAM>(g_number.c_str()));
            break;
        }
        WPARAM w = n == 10
                       ? static_cast<WPARAM>(kCodes[in.Byte() % (sizeof kCodes / sizeof kCodes[0])])
                       : static_cast<WPARAM>(Param(in) & 0xFFFF);
        LPARAM l = n == 10 ? 0 : Param(in);
        // The messages whose parameters are pointers take none from here.
        SendMessage(main, WM_USER + static_cast<UINT>(n), w, l);
        break;
    }
    case 6:
    case 7: {
        if (front->children.empty())
            break;
        HWND c = front->children[in.Byte() % front->children.size()];
        ClickControl(c);
        break;
    }
    case 8: {
        for (HWND c : front->children)
            if (c->kind == ControlKind::ListBox) {
                SelectListItem(c, in.Byte() % 20);
                break;
            }
        break;
    }
    default: {
        std::uint8_t b = in.Byte();
        if (b < 100) {
            std::string t = in.Text(60);
            ClipboardSetFromOutside(&t);
        } else if (b < 120) {
            ClipboardSetFromOutside(nullptr);
        } else if (b < 200 || g_programFiles.empty()) {
            screen.QueueFileAnswer(std::nullopt);
        } else {
            // A program file read with ctrl r/s, then run with r/s.
            screen.QueueFileAnswer(g_programFiles[in.Byte() % g_programFiles.size()]);
            PostMessage(main, WM_COMMAND, 17, 0);
            PostMessage(main, WM_COMMAND, 136, 0);
            PostMessage(main, WM_COMMAND, 136, 0);
        }
        break;
    }
    }
}

} // namespace fuzz
