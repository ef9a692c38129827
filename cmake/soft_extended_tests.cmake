# The shared code once more with Extended forced to the software format, for
# the tests that hold it to the exact model in GNU MPFR: the build machine
# alone has that library. Every other test of the shared code meets the
# software format on the other machines (arm64, armhf, riscv64, s390x).
function(soft_extended_tests)
  set(sources)
  set(tests)
  foreach(folder x87 generator console invocation game)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    file(GLOB folder_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*_test.cpp)
    list(REMOVE_ITEM folder_sources ${folder_tests})
    list(APPEND sources ${folder_sources})
    exact_model_tests(model_tests ${folder_tests})
    list(APPEND tests ${model_tests})
  endforeach()
  add_executable(soft_extended_test ${sources} ${tests})
  target_include_directories(soft_extended_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(soft_extended_test PRIVATE BLIKOTARY_SOFT_EXTENDED)
  target_link_libraries(soft_extended_test PRIVATE PkgConfig::MPFR GTest::gtest_main)
  gtest_discover_tests(soft_extended_test TEST_PREFIX soft. DISCOVERY_TIMEOUT 60)
endfunction()
