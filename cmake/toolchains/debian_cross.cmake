# What every cross target shares: Debian's cross compiler for the triple the
# target's file sets, its libraries under /usr/<triple>, and qemu-user to run
# what it builds (tests, test discovery), with the target's dynamic loader.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${BLIKOTARY_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${BLIKOTARY_CROSS_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${BLIKOTARY_CROSS_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-${BLIKOTARY_QEMU_MACHINE}-static -L /usr/${BLIKOTARY_CROSS_TRIPLE})
# The package's architecture, as dpkg names it.
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${BLIKOTARY_DEBIAN_ARCH})
