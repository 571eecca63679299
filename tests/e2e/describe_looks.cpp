// vexilo-describe-looks KIND ID ...: prints a description of the calculator's
// dialog templates (KIND "dialog") and menus (KIND "menu") with these
// numbers, one line an item: what a picture of a window made from them
// shows, in numbers and texts alone, so that it reads the same on every
// machine whatever its fonts. tools/screenshots.sh hashes it for each
// picture of docs/screenshots/.
#include "calc/vexilo.h"
#include "platform/resources.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* Text(const char* s) {
    return s ? s : "(none)";
}

bool DescribeDialog(int id) {
    const DialogTemplate* t = FindDialogTemplate(VexiloInstance(), id);
    if (!t)
        return false;
    std::printf("dialog %d style %#lx at %d %d size %d %d caption \"%s\" class \"%s\" menu %d "
                "font \"%s\" %d\n",
                t->id, static_cast<unsigned long>(t->style), t->x, t->y, t->cx, t->cy,
                Text(t->caption), Text(t->className), t->menu, Text(t->fontName), t->fontSize);
    for (std::size_t i = 0; i < t->itemCount; ++i) {
        const DialogItemTemplate& it = t->items[i];
        std::printf("  %s %d style %#lx at %d %d size %d %d \"%s\"\n", Text(it.className), it.id,
                    static_cast<unsigned long>(it.style), it.x, it.y, it.cx, it.cy, Text(it.text));
    }
    return true;
}

bool DescribeMenu(int id) {
    const MenuTemplate* m = FindMenuTemplate(VexiloInstance(), id);
    if (!m)
        return false;
    std::printf("menu %d\n", m->id);
    for (std::size_t i = 0; i < m->itemCount; ++i) {
        const MenuItemTemplate& it = m->items[i];
        std::printf("  item %d flags %#x \"%s\"\n", it.id, it.flags, Text(it.text));
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc % 2 == 0) {
        std::fprintf(stderr, "usage: vexilo-describe-looks dialog|menu ID ...\n");
        return 2;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        int id = std::atoi(argv[i + 1]);
        bool found = std::strcmp(argv[i], "dialog") == 0 ? DescribeDialog(id)
                     : std::strcmp(argv[i], "menu") == 0 ? DescribeMenu(id)
                                                         : false;
        if (!found) {
            std::fprintf(stderr, "vexilo-describe-looks: no %s %s\n", argv[i], argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
