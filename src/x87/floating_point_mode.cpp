// The floating-point mode: on an x87 its control word; elsewhere the software
// extended format rounds so by itself and only the C library's mode is set.
#include "x87/floating_point_mode.h"

#include <fenv.h>
#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
#endif

namespace x87 {

void set_floating_point_mode() {
#if defined(__x86_64__) || defined(__i386__)
    fpu_control_t control = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                            _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(control);
#endif
    fesetround(FE_TONEAREST);
}

}  // namespace x87
