/*
 * Runs the open and save dialogs by handing the request to the current screen and writing the
 * answer into the caller's OPENFILENAME. Both entry points go through AskScreen, which checks the
 * buffers, builds the filter text, calls the given lambda to ask the screen and splits the path it
 * gets. The save lambda also completes and checks the name before AskScreen measures it, so an
 * added extension counts towards nMaxFile.
 */
#include "platform/commdlg.h"

#include "platform/screen.h"
#include "platform/window_system.h"

#include <cstring>
#include <string>

namespace {

// The screens take the filter as "description|pattern|..." text, with the
// chosen pair first.
std::string ScreenFilter(const OPENFILENAME& ofn) {
    // With nFilterIndex 2, the pairs Text, *.txt and All, *.* give "All|*.*|Text|*.txt|"; the
    // pairs not chosen keep their order.
    std::string filter;
    std::string chosen;
    if (const char* p = ofn.lpstrFilter) {
        DWORD index = 1;
        while (*p) {
            std::string desc = p;
            p += desc.size() + 1;
            std::string pattern = p;
            p += pattern.size() + 1;
            std::string pair = desc + "|" + pattern + "|";
            if (index == (ofn.nFilterIndex ? ofn.nFilterIndex : 1))
                chosen = pair;
            else
                filter += pair;
            ++index;
            // After an empty pattern p may already be past the list's end, so reading on could
            // leave the buffer.
            if (pattern.empty())
                break;
        }
    }
    return chosen + filter;
}

// Asks the screen (open or save dialog) and fills in the answer.
template <typename Ask> BOOL AskScreen(OPENFILENAME* ofn, Ask ask) {
    Screen* screen = GetScreen();
    if (!ofn || !ofn->lpstrFile || ofn->nMaxFile == 0 || !screen)
        return FALSE;
    const std::string filter = ScreenFilter(*ofn);
    std::string path;
    bool chosenFile;
    {
        winsys::ScreenTurn turn;
        chosenFile = ask(*screen, filter, path);
    }
    if (!chosenFile)
        return FALSE;
    if (path.size() + 1 > ofn->nMaxFile)
        return FALSE;
    std::memcpy(ofn->lpstrFile, path.c_str(), path.size() + 1);
    std::size_t slash = path.find_last_of('/');
    std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.find_last_of('.');
    ofn->nFileOffset = static_cast<WORD>(name);
    // A dot in a folder name or at the start of the file name is no extension. For "/d/a.txt" the
    // offsets are 3 and 5.
    ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot > name ? dot + 1 : 0);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::string title = path.substr(name);
        // A title that is too long is cut, unlike the path, which fails the call.
        std::size_t n = std::min<std::size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::memcpy(ofn->lpstrFileTitle, title.data(), n);
        ofn->lpstrFileTitle[n] = '\0';
    }
    return TRUE;
}

} // namespace

BOOL GetOpenFileName(OPENFILENAME* ofn) {
    return AskScreen(ofn, [ofn](Screen& screen, const std::string& filter, std::string& path) {
        return screen.ChooseFile(ofn->hwndOwner, filter, path);
    });
}

BOOL GetSaveFileName(OPENFILENAME* ofn) {
    return AskScreen(ofn, [ofn](Screen& screen, const std::string& filter, std::string& path) {
        std::string ext = ofn->lpstrDefExt ? ofn->lpstrDefExt : "";
        if (!screen.ChooseSaveFile(ofn->hwndOwner, filter, ext, path))
            return false;
        // A name given without an extension gets the default one, as the
        // dialog itself adds it.
        std::size_t slash = path.find_last_of('/');
        std::size_t name = slash == std::string::npos ? 0 : slash + 1;
        if (!ext.empty() && name < path.size() && path.find('.', name) == std::string::npos)
            path += "." + ext;
        // A path that ends in "/" names no file and counts as Cancel.
        return !path.empty() && name < path.size();
    });
}
