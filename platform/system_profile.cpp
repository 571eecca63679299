/*
 * Answers one profile query, the decimal separator in section "intl", from the screen, and sends
 * every other key back as the caller's default through the same bounded copy.
 */
#include "platform/system_profile.h"

#include "platform/screen.h"
#include "platform/window_system.h"

#include <strings.h>

#include <cstring>
#include <string>

namespace {

// Needs size >= 1, which GetProfileString checks first, since size - 1 is used unsigned. Longer
// text is cut: "abcd" with size 3 stores "ab" and returns 2.
int Copy(const char* value, char* buffer, int size) {
    std::size_t n = value ? std::strlen(value) : 0;
    if (n > static_cast<std::size_t>(size) - 1)
        n = static_cast<std::size_t>(size) - 1;
    if (n)
        std::memcpy(buffer, value, n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

} // namespace

int GetProfileString(const char* section, const char* key, const char* def, char* buffer,
                     int size) {
    if (!section || !key || !buffer || size < 1)
        return 0;
    if (strcasecmp(section, "intl") == 0 && strcasecmp(key, "sDecimal") == 0) {
        char separator = '.';
        if (Screen* s = GetScreen()) {
            winsys::ScreenTurn turn;
            separator = s->DecimalSeparator() == ',' ? ',' : '.';
        }
        const char value[2] = {separator, '\0'};
        return Copy(value, buffer, size);
    }
    return Copy(def, buffer, size);
}
