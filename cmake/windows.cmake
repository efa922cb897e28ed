# The Windows build: Vistrel.exe, its resources, the per-subsystem test executables and the
# small Windows programs that the end-to-end tests drive.
enable_language(RC)

set(VISTREL_SYSTEM_LIBS user32 gdi32 gdiplus comctl32 comdlg32 shell32 shlwapi ole32 oleaut32
    uuid advapi32 winmm urlmon version psapi)
# A static runtime, so that the exe needs nothing but the DLLs every Windows has.
set(VISTREL_STATIC_LINK -static -static-libgcc -static-libstdc++)
# zlib for the PNG writer, linked statically from Debian's libz-mingw-w64-dev (the package
# also has an import library for zlib1.dll, which the exe must not need).
find_library(VISTREL_ZLIB NAMES libz.a REQUIRED)
find_package(Threads REQUIRED)

find_program(PYTHON3 python3 REQUIRED)
set(VISTREL_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
# The script names the files it writes, so the list of outputs lives in one place.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_assets.py)
execute_process(COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/resources/make_assets.py --list
  OUTPUT_VARIABLE asset_names OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" asset_names "${asset_names}")
set(VISTREL_ASSETS)
foreach(name ${asset_names})
  list(APPEND VISTREL_ASSETS ${VISTREL_ASSET_DIR}/${name})
endforeach()
add_custom_command(OUTPUT ${VISTREL_ASSETS}
  COMMAND ${PYTHON3} ${CMAKE_SOURCE_DIR}/resources/make_assets.py ${VISTREL_ASSET_DIR}
          --sheet ${VISTREL_ASSET_DIR}/contact_sheet.png
  BYPRODUCTS ${VISTREL_ASSET_DIR}/contact_sheet.png
  DEPENDS ${CMAKE_SOURCE_DIR}/resources/make_assets.py
  COMMENT "Generating the icons, cursors and the shutter sound")
add_custom_target(vistrel_assets DEPENDS ${VISTREL_ASSETS})

file(GLOB VISTREL_RC_DEPENDS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*.rc
     ${CMAKE_SOURCE_DIR}/resources/*.h ${CMAKE_SOURCE_DIR}/resources/*.manifest)
add_library(vistrel_resources OBJECT ${CMAKE_SOURCE_DIR}/resources/vistrel.rc)
add_dependencies(vistrel_resources vistrel_assets)
set_source_files_properties(${CMAKE_SOURCE_DIR}/resources/vistrel.rc PROPERTIES
  OBJECT_DEPENDS "${VISTREL_RC_DEPENDS};${VISTREL_ASSETS}")
target_include_directories(vistrel_resources PRIVATE ${CMAKE_SOURCE_DIR}/resources ${VISTREL_ASSET_DIR})
set(CMAKE_RC_FLAGS "${CMAKE_RC_FLAGS} -c 65001")

list(REMOVE_ITEM VISTREL_WINDOWS_SOURCES ${CMAKE_SOURCE_DIR}/app/main_win.cpp)
add_library(vistrel_core STATIC ${VISTREL_PORTABLE_SOURCES} ${VISTREL_WINDOWS_SOURCES})
target_include_directories(vistrel_core PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_options(vistrel_core PUBLIC ${VISTREL_COMMON_FLAGS})
# Windows 7 API level for the headers; everything newer than XP is looked up at run time.
target_compile_definitions(vistrel_core PUBLIC UNICODE _UNICODE NOMINMAX
  _WIN32_WINNT=0x0601 WINVER=0x0601 _WIN32_IE=0x0800)
target_link_libraries(vistrel_core PUBLIC ${VISTREL_SYSTEM_LIBS} ${VISTREL_ZLIB} Threads::Threads)

add_executable(Vistrel WIN32 ${CMAKE_SOURCE_DIR}/app/main_win.cpp $<TARGET_OBJECTS:vistrel_resources>)
target_link_options(Vistrel PRIVATE -municode ${VISTREL_STATIC_LINK})
target_link_libraries(Vistrel PRIVATE vistrel_core)

# Each test run goes through one wrapper, so that a hung Wine process cannot hang ctest.
set(VISTREL_WINE_RUN ${CMAKE_SOURCE_DIR}/scripts/wine-run)
# A Wine test needs a display and a Wine prefix to itself: the test command gives ctest a
# resource "wine" per test slot (scripts/lib/common.sh, vistrel_start_slots), so several run at
# once. A ctest run without a resource file runs them one after another on the caller's. Each
# counts as two processors against ctest -j (the program, and Xvfb and wineserver drawing
# for it), so that the tests that wait for a window or a timer are not starved.
set(VISTREL_WINE_SLOT RESOURCE_GROUPS wine:1 PROCESSORS 2)

foreach(group ${VISTREL_TEST_GROUPS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${group}/*_test.cpp)
  if(tests)
    string(REPLACE "/" "_" name ${group})
    add_executable(${name}_tests ${tests} $<TARGET_OBJECTS:vistrel_resources>)
    target_link_libraries(${name}_tests PRIVATE vistrel_core gtest_local)
    target_include_directories(${name}_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_options(${name}_tests PRIVATE ${VISTREL_STATIC_LINK})
    add_test(NAME wine.${name} COMMAND ${VISTREL_WINE_RUN} 600 $<TARGET_FILE:${name}_tests>)
    # Whole executables run for minutes: started first (until ctest has timings of its own),
    # they are not left running alone at the end.
    set_tests_properties(wine.${name} PROPERTIES ${VISTREL_WINE_SLOT} COST 1000)
  endif()
endforeach()

# Small Windows programs used by the end-to-end tests (a window fixture, a message sender…).
file(GLOB tool_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/tools/*.cpp)
# A gallery (tests/tools/*_gallery.cpp) shows the program's own units, so it links them with
# the program's resources; the other tools stand alone.
foreach(src ${tool_sources})
  get_filename_component(tool ${src} NAME_WE)
  if(tool MATCHES "_gallery$")
    add_executable(${tool} ${src} $<TARGET_OBJECTS:vistrel_resources>)
    target_include_directories(${tool} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_options(${tool} PRIVATE -municode ${VISTREL_STATIC_LINK})
    target_link_libraries(${tool} PRIVATE vistrel_core)
    continue()
  endif()
  add_executable(${tool} ${src})
  target_compile_options(${tool} PRIVATE ${VISTREL_COMMON_FLAGS})
  target_compile_definitions(${tool} PRIVATE UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  target_link_options(${tool} PRIVATE -municode ${VISTREL_STATIC_LINK})
  target_link_libraries(${tool} PRIVATE ${VISTREL_SYSTEM_LIBS})
endforeach()

find_program(VISTREL_OBJDUMP ${TOOLCHAIN_PREFIX}-objdump x86_64-w64-mingw32-objdump)
add_test(NAME imports COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_imports.sh ${VISTREL_OBJDUMP} $<TARGET_FILE:Vistrel>)
# No folder includes one above it (base at the bottom, app on top).
add_test(NAME layers COMMAND bash ${CMAKE_SOURCE_DIR}/tests/check_layers.sh ${CMAKE_SOURCE_DIR})

# Windows timing programs (bench/*_win.cpp): Google Benchmark is native only, so these time
# themselves and print their figures.
file(GLOB win_benches CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_win.cpp)
foreach(src ${win_benches})
  get_filename_component(name ${src} NAME_WE)
  # With the resources, for the programs that time the program's own windows.
  add_executable(${name} ${src} $<TARGET_OBJECTS:vistrel_resources>)
  target_link_options(${name} PRIVATE -municode ${VISTREL_STATIC_LINK})
  target_link_libraries(${name} PRIVATE vistrel_core)
endforeach()

# Files written by the encoders, read back by an independent decoder (ImageMagick).
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/formats/check_written_files.sh AND TARGET output_tests)
  add_test(NAME formats.written COMMAND bash ${CMAKE_SOURCE_DIR}/tests/formats/check_written_files.sh $<TARGET_FILE:output_tests>)
  set_tests_properties(formats.written PROPERTIES TIMEOUT 600 ${VISTREL_WINE_SLOT})
endif()
