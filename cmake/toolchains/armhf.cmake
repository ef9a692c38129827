# 32-bit ARM with hardware floating point: Raspberry Pi OS 32-bit.
set(BLIKOTARY_CROSS_TRIPLE arm-linux-gnueabihf)
set(BLIKOTARY_QEMU_MACHINE arm)
set(BLIKOTARY_DEBIAN_ARCH armhf)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
