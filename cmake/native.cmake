# The native build: portable units under sanitizers, fuzz targets, benchmarks and the
# end-to-end driver.
option(VISTREL_SANITIZE "Build the portable units with AddressSanitizer and UBSan" ON)
set(VISTREL_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)

# zlib (Debian's zlib1g-dev) for the PNG writer; threads for its strip compression.
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)
set(VISTREL_PORTABLE_LIBS ZLIB::ZLIB Threads::Threads)

add_library(vistrel_portable STATIC ${VISTREL_PORTABLE_SOURCES})
target_include_directories(vistrel_portable PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vistrel_portable PUBLIC ${VISTREL_PORTABLE_LIBS})
target_compile_options(vistrel_portable PUBLIC ${VISTREL_COMMON_FLAGS})
if(VISTREL_SANITIZE)
  target_compile_options(vistrel_portable PUBLIC ${VISTREL_SANITIZER_FLAGS})
  target_link_options(vistrel_portable PUBLIC ${VISTREL_SANITIZER_FLAGS})
endif()

foreach(group ${VISTREL_TEST_GROUPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${group}/*_test.cpp)
  list(FILTER tests EXCLUDE REGEX "_win_test\\.cpp$")
  if(tests)
    string(REPLACE "/" "_" name ${group})
    add_executable(native_${name}_tests ${tests})
    target_link_libraries(native_${name}_tests PRIVATE vistrel_portable gtest_local)
    target_include_directories(native_${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    add_test(NAME native.${name} COMMAND native_${name}_tests)
  endif()
endforeach()

# Fuzz targets: tests/fuzz/<name>_fuzz.cpp, each a LLVMFuzzerTestOneInput. With clang they
# become libFuzzer programs; ctest runs each for a bounded time.
set(VISTREL_FUZZ_SECONDS 60 CACHE STRING "Seconds each fuzz target runs under ctest")
file(GLOB fuzzers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fuzz/*_fuzz.cpp)
if(fuzzers AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  foreach(src ${fuzzers})
    get_filename_component(fuzzer ${src} NAME_WE)
    add_executable(${fuzzer} ${src} ${VISTREL_PORTABLE_SOURCES})
    target_include_directories(${fuzzer} PRIVATE ${CMAKE_SOURCE_DIR})
    target_compile_options(${fuzzer} PRIVATE ${VISTREL_COMMON_FLAGS} -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
    target_link_options(${fuzzer} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${fuzzer} PRIVATE ${VISTREL_PORTABLE_LIBS})
    add_test(NAME fuzz.${fuzzer} COMMAND ${fuzzer} -max_total_time=${VISTREL_FUZZ_SECONDS} -max_len=65536 -rss_limit_mb=2048)
    # Started first when everything runs in one ctest (scripts/test.sh): their fixed minute
    # then passes while the Wine tests run.
    set_tests_properties(fuzz.${fuzzer} PROPERTIES COST 2000)
  endforeach()
endif()

# Benchmarks (Google Benchmark from Debian): bench/*_bench.cpp, built without sanitizers.
find_package(benchmark QUIET)
file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
if(benchmark_FOUND AND benches)
  add_library(vistrel_portable_fast STATIC ${VISTREL_PORTABLE_SOURCES})
  target_include_directories(vistrel_portable_fast PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(vistrel_portable_fast PUBLIC ${VISTREL_COMMON_FLAGS} -O2)
  target_link_libraries(vistrel_portable_fast PUBLIC ${VISTREL_PORTABLE_LIBS})
  foreach(src ${benches})
    get_filename_component(bench ${src} NAME_WE)
    add_executable(${bench} ${src})
    target_compile_options(${bench} PRIVATE -O2)
    target_link_libraries(${bench} PRIVATE vistrel_portable_fast benchmark::benchmark)
  endforeach()
endif()

# End-to-end tests: a native GoogleTest driver that starts the real Vistrel.exe under Wine.
# It needs the Windows build; the test command passes its folder.
set(VISTREL_WIN_BUILD_DIR "" CACHE PATH "Folder of the Windows build, for the end-to-end tests")
file(GLOB e2e_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.cpp)
if(e2e_tests AND VISTREL_WIN_BUILD_DIR)
  add_executable(e2e_tests ${e2e_tests})
  # The drops come from an XDND source of the driver's own, on the tests' X display.
  find_package(X11 REQUIRED)
  target_link_libraries(e2e_tests PRIVATE gtest_local X11::X11)
  target_include_directories(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_compile_options(e2e_tests PRIVATE ${VISTREL_COMMON_FLAGS})
  target_compile_definitions(e2e_tests PRIVATE
    VISTREL_WIN_BUILD_DIR="${VISTREL_WIN_BUILD_DIR}" VISTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  add_test(NAME e2e COMMAND e2e_tests)
  set_tests_properties(e2e PROPERTIES TIMEOUT 1800)
endif()
