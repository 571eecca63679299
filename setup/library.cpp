// The library's initialisation and exit routine.
#include "setup/instdlgs.h"

#include "platform/resources.h"

extern const ResourceTable InstdlgsResources; // the compiled instdlgs.rc

namespace {

// Runs when the library is loaded: its templates, icons and banner become
// the resources of module "INSTDLGS", where the toolkit's dialog manager
// finds them. Succeeds unconditionally.
__attribute__((constructor)) void InitLibrary() {
    RegisterModule(&InstdlgsResources);
}

} // namespace

int WEP(WORD) {
    return 1;
}

int FLISTDLGPROC(WORD) __attribute__((alias("WEP"), nothrow));
