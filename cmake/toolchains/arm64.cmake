# 64-bit ARM: Raspberry Pi OS 64-bit, Termux on a phone.
set(BLIKOTARY_CROSS_TRIPLE aarch64-linux-gnu)
set(BLIKOTARY_QEMU_MACHINE aarch64)
set(BLIKOTARY_DEBIAN_ARCH arm64)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
