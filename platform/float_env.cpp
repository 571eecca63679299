#include "platform/float_env.h"

#include <cstring>

FloatEnvironmentKept::FloatEnvironmentKept(bool keep) noexcept : keep_(keep), mode_{}, flags_{} {
    if (!keep_)
        return;
    fegetmode(&mode_);
    fegetexceptflag(&flags_, FE_ALL_EXCEPT);
}

FloatEnvironmentKept::~FloatEnvironmentKept() {
    if (!keep_)
        return;
    femode_t mode{}; // compared whole, padding included
    fegetmode(&mode);
    if (std::memcmp(&mode, &mode_, sizeof mode) != 0)
        fesetmode(&mode_);
    fexcept_t flags{};
    fegetexceptflag(&flags, FE_ALL_EXCEPT);
    if (std::memcmp(&flags, &flags_, sizeof flags) != 0)
        fesetexceptflag(&flags_, FE_ALL_EXCEPT);
}
