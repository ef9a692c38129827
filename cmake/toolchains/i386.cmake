# 32-bit x86. long double stays the x87's own format; float and double are
# computed in SSE2 registers, so that each rounding to a single happens once,
# where the program asks for it, and never again on a spill from the x87.
set(BLIKOTARY_CROSS_TRIPLE i686-linux-gnu)
set(BLIKOTARY_QEMU_MACHINE i386)
set(BLIKOTARY_DEBIAN_ARCH i386)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
