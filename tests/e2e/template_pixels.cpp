// vexilo-template-pixels ID: prints where the Qt screen puts the controls of
// dialog template ID on this display, so that the end-to-end scripts can
// click a key at its place. It measures the template's font exactly as the
// Qt screen does (the same desktop-settings choice, the same dialog units).
//
// Output, one line each: "client W H" (the size of the template's area in
// pixels), then "ID X Y W H" for every control that has an identifier.
#include "calc/vexilo.h"
#include "platform/qt/dialog_units.h"
#include "platform/resources.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexilo-template-pixels TEMPLATE-ID\n");
        return 2;
    }
    const DialogTemplate* tpl = FindDialogTemplate(VexiloInstance(), std::atoi(argv[1]));
    if (!tpl) {
        std::fprintf(stderr, "no dialog template %s\n", argv[1]);
        return 1;
    }
    QGuiApplication::setDesktopSettingsAware(false);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    const DialogUnits du = DialogUnits::Of(TemplateFont(tpl));
    std::printf("client %d %d\n", du.X(tpl->cx), du.Y(tpl->cy));
    for (std::size_t i = 0; i < tpl->itemCount; ++i) {
        const DialogItemTemplate& it = tpl->items[i];
        if (it.id == -1)
            continue;
        std::printf("%d %d %d %d %d\n", it.id, du.X(it.x), du.Y(it.y), du.X(it.cx), du.Y(it.cy));
    }
    return 0;
}
