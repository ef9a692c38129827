# The shared code once more with Extended forced to the software format, and
# the unit tests of the folders that compute with it run against that build:
# the same tables then hold for the format the browser edition computes in.
function(soft_extended_tests)
  set(sources)
  set(tests)
  foreach(folder x87 numbers console program game)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    file(GLOB folder_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*_test.cpp)
    list(APPEND sources ${folder_sources})
    list(APPEND tests ${folder_tests})
  endforeach()
  add_executable(soft_extended_test ${sources})
  target_include_directories(soft_extended_test PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_compile_definitions(soft_extended_test PRIVATE BLIKOTARY_SOFT_EXTENDED)
  target_link_libraries(soft_extended_test PRIVATE PkgConfig::MPFR expected_games GTest::gtest_main)
  gtest_discover_tests(soft_extended_test TEST_PREFIX soft. DISCOVERY_TIMEOUT 60)
endfunction()
