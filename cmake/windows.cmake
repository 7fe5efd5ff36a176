# What the Windows cross build needs besides the compiler: GoogleTest built from Debian's source
# package with the cross compiler, the build machine's tools (the resource generator and the
# native simulator) and a Wine prefix of the build's own that every test runs in.

# GoogleTest from source, so it is built by the same compiler and runtime as the tests.
set(QD_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
if(NOT EXISTS ${QD_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "No GoogleTest sources in ${QD_GTEST_SOURCE}: install the googletest package")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${QD_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
foreach(t gtest gtest_main)
  target_compile_options(${t} PRIVATE -w)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} ALIAS ${t})
  endif()
endforeach()

# The build machine's tools. A native build directory exports them in QuorvaneHostTools.cmake;
# without one, a native build of just these tools is made inside this build directory.
set(QD_HOST_TOOLS "" CACHE PATH "Native build directory whose resource generator and simulator to use")
if(QD_HOST_TOOLS)
  if(NOT EXISTS ${QD_HOST_TOOLS}/QuorvaneHostTools.cmake)
    message(FATAL_ERROR "${QD_HOST_TOOLS} is not a configured native build of this project")
  endif()
  include(${QD_HOST_TOOLS}/QuorvaneHostTools.cmake)
  set(QD_HOST_GENERATOR $<TARGET_FILE:host::resources_gen>)
  set(QD_HOST_SIM $<TARGET_FILE:host::qd-sim>)
  set(host_targets resources_gen qd-sim)
  # A full native build also lends its Linux program, for the end-to-end comparison of the two.
  if(TARGET host::quorvane AND TARGET host::qd-e2e-rect)
    list(APPEND host_targets quorvane qd-e2e-rect)
  endif()
  # The imported files are only names: build them first when they are missing or stale.
  add_custom_target(qd_host_tools
    COMMAND ${CMAKE_COMMAND} --build ${QD_HOST_TOOLS} --target ${host_targets}
    COMMENT "Building the build machine's tools in ${QD_HOST_TOOLS}"
    VERBATIM)
else()
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  ExternalProject_Add(qd_host_tools
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DQD_HOST_TOOLS_ONLY=ON -DCMAKE_BUILD_TYPE=Release
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${host_dir} --target resources_gen qd-sim
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${host_dir}/resources/gen/resources_gen ${host_dir}/tools/sim/qd-sim)
  set(QD_HOST_GENERATOR ${host_dir}/resources/gen/resources_gen)
  set(QD_HOST_SIM ${host_dir}/tools/sim/qd-sim)
endif()

# Every test runs its program through this script: the build's own Wine prefix, made once, with
# Wine's own messages off. The prefix's server is started once per test run by the fixture below.
set(QD_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
add_test(NAME wine_server_start COMMAND ${CMAKE_BINARY_DIR}/wine-run --start-server)
add_test(NAME wine_server_stop COMMAND ${CMAKE_BINARY_DIR}/wine-run --stop-server)
set_tests_properties(wine_server_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
set_tests_properties(wine_server_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 60)

# Registers a Windows test program's tests, found when ctest runs rather than when it is built.
# WINDOWS: the tests show windows. They share the run's one X display, where a window of one
# test could take the activation from another's, so they take turns (a lock, not a serial run:
# the tests without windows go on beside them).
function(qd_wine_tests target)
  cmake_parse_arguments(arg "WINDOWS" "PREFIX;TIMEOUT" "ENVIRONMENT" ${ARGN})
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 60)
  endif()
  # Properties given only when wanted: an empty value would drop out of the list and take the
  # next property name as its value.
  set(extra "")
  if(arg_ENVIRONMENT)
    list(APPEND extra ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_WINDOWS)
    list(APPEND extra RESOURCE_LOCK wine_display)
  endif()
  # Its exit waits for the threads still being set up (tests/support/wine_exit.cpp).
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/wine_exit.cpp)
  gtest_discover_tests(${target}
    TEST_PREFIX "${arg_PREFIX}"
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${arg_TIMEOUT} FIXTURES_REQUIRED wine LABELS wine ${extra})
endfunction()

# Sections laid out in the file as in memory (at page boundaries), so Wine maps the program's
# image straight from the file instead of reading all of it in at start-up: the embedded pictures
# and sounds, and in a build with debugging information the DWARF sections, are megabytes that a
# start would otherwise copy before the first instruction runs.
add_link_options(-Wl,--file-alignment,4096)

# Windows' long is 32 bits: narrowing that is harmless on the 64-bit native build loses values
# here, so the core and the simulator are built with -Wconversion (a value that may not fit
# its new type). -Wsign-conversion is left off: it flags every int index of a vector.
set(QD_NARROWING_WARNINGS -Wconversion)
