# IBM Z, big-endian: the byte order every other target shares is not assumed.
set(BLIKOTARY_CROSS_TRIPLE s390x-linux-gnu)
set(BLIKOTARY_QEMU_MACHINE s390x)
set(BLIKOTARY_DEBIAN_ARCH s390x)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
