# tarv_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [SHARDS <n>])
# GUI tests get a main() that holds one QApplication for the whole run.
# One CTest entry per component. Every test runs with its profile and home redirected into the
# build tree so that no test can touch the user's real settings; GUI tests run offscreen.
# German locales of our own, built into the build tree because a fresh machine has none
# installed: tests that check numbers are read and shown alike in every locale switch to
# "de_AT.UTF-8" or "de_DE.UTF-8".
set(TARV_TEST_LOCALE_DIR ${CMAKE_BINARY_DIR}/test-locales)
if(TARV_BUILD_TESTS)
  find_program(TARV_LOCALEDEF localedef REQUIRED)
  add_custom_command(
    OUTPUT ${TARV_TEST_LOCALE_DIR}/de_AT.UTF-8/LC_NUMERIC ${TARV_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TARV_TEST_LOCALE_DIR}
    COMMAND ${TARV_LOCALEDEF} -i de_AT -f UTF-8 ${TARV_TEST_LOCALE_DIR}/de_AT.UTF-8 || test -f ${TARV_TEST_LOCALE_DIR}/de_AT.UTF-8/LC_NUMERIC
    COMMAND ${TARV_LOCALEDEF} -i de_DE -f UTF-8 ${TARV_TEST_LOCALE_DIR}/de_DE.UTF-8 || test -f ${TARV_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC
    COMMENT "Building the de_AT.UTF-8 and de_DE.UTF-8 locales for the tests")
  add_custom_target(tarv_test_locales DEPENDS ${TARV_TEST_LOCALE_DIR}/de_AT.UTF-8/LC_NUMERIC
                                              ${TARV_TEST_LOCALE_DIR}/de_DE.UTF-8/LC_NUMERIC)
  # GUI tests judge what fits the screen: they run on one screen of their own, the smallest the
  # program is used on (1024x768 at 96 dots per inch, no scaling), whatever screen the machine has.
  # Qt's offscreen platform reads the screens from this file.
  set(TARV_TEST_SCREEN ${CMAKE_BINARY_DIR}/test-screen.json)
  file(CONFIGURE OUTPUT ${TARV_TEST_SCREEN} CONTENT [[
{
  "screens": [
    {"name": "Tarvenza-Testbildschirm", "x": 0, "y": 0, "width": 1024, "height": 768,
     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1.0}
  ]
}
]])
  # An object library, so the suppression list is linked even though no code calls it.
  add_library(tarv_test_support OBJECT ${CMAKE_SOURCE_DIR}/cmake/testing/TestLocaleSupport.cpp)
endif()

# Under the sanitizers test code is compiled unoptimised with line tables only: the tests' large
# functions of assertions took most of the build when optimised (at -O1, optimising and generating
# code was three quarters of a test's compile), and the tests spend their time in the program's
# code, which keeps its own options.
set(TARV_TEST_COMPILE_OPTIONS "")
if(TARV_SANITIZE)
  set(TARV_TEST_COMPILE_OPTIONS -O0 -g1)
endif()

# Every test source starts with the same GoogleTest and standard headers, and the GUI tests' with
# the same Qt widget headers too; reading them was a third or more of each test's compile. They are
# read once, into two precompiled headers that the test programs and test support libraries share:
# one with the widgets for the GUI tests, a small one without for the others (loading the large
# one cost a small test more than it saved). A precompiled header only serves a compile with the
# same macros, so every test is given the same Qt modules (their QT_*_LIB macros) and Qt's
# per-folder test-data paths (QT_TESTCASE_BUILDDIR and QT_TESTCASE_SOURCEDIR, only read by
# QFINDTESTDATA and QTEST_MAIN, which no test uses) are left out. GCC warns (-Winvalid-pch) where
# it cannot use the header and then reads the headers themselves, so a test with other flags still
# builds.
if(TARV_BUILD_TESTS)
  get_target_property(qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${qt_test_definitions}")
  set(TARV_TEST_QT_LIBS Qt6::Widgets Qt6::PrintSupport Qt6::Test)
  set(TARV_TEST_HEADERS
    <gtest/gtest.h>
    <algorithm> <filesystem> <fstream> <functional> <map> <memory> <optional> <string> <vector>)
  set(TARV_TEST_GUI_HEADERS
    <QTest> <QApplication> <QPushButton> <QComboBox> <QLineEdit> <QLabel> <QCheckBox> <QMenu>
    <QAction> <QDialog> <QTreeWidget> <QMessageBox> <QListWidget> <QClipboard> <QTimer>
    <QRadioButton> <QTabBar>)
  foreach(pch tarv_test_pch tarv_test_gui_pch)
    add_library(${pch} OBJECT ${CMAKE_SOURCE_DIR}/cmake/testing/TestPrecompiled.cpp)
    set_target_properties(${pch} PROPERTIES AUTOMOC OFF)
    target_link_libraries(${pch} PRIVATE ${TARV_TEST_QT_LIBS} GTest::gtest)
    target_compile_options(${pch} PRIVATE ${TARV_TEST_COMPILE_OPTIONS})
  endforeach()
  target_precompile_headers(tarv_test_pch PRIVATE ${TARV_TEST_HEADERS})
  target_precompile_headers(tarv_test_gui_pch PRIVATE ${TARV_TEST_HEADERS} ${TARV_TEST_GUI_HEADERS})
endif()

# Gives a test program or test support library a shared precompiled header: GUI the one with the
# Qt widgets.
function(tarv_use_test_pch name gui)
  target_link_libraries(${name} PRIVATE ${TARV_TEST_QT_LIBS})
  if(gui)
    target_precompile_headers(${name} REUSE_FROM tarv_test_gui_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM tarv_test_pch)
  endif()
endfunction()

# A test target runs moc only when one of its own sources declares a Qt object: a moc step per
# test program cost more than the few that need it. Decided once the folder has added every
# source, since some tests gain sources after tarv_add_test.
function(tarv_test_automoc name)
  get_target_property(sources ${name} SOURCES)
  get_target_property(dir ${name} SOURCE_DIR)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir} NORMALIZE OUTPUT_VARIABLE path)
    if(EXISTS ${path})
      file(STRINGS ${path} qt_objects REGEX "Q_OBJECT|Q_GADGET")
      if(qt_objects)
        return()
      endif()
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
endfunction()

# tarv_add_test_support(<name> SOURCES <files...> LIBS <targets...>)
# Helpers that several test programs share, compiled once as a library of their own.
function(tarv_add_test_support name)
  if(NOT TARV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS} GTest::gtest)
  target_compile_options(${name} PRIVATE ${TARV_TEST_COMPILE_OPTIONS})
  tarv_use_test_pch(${name} ON)
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarv_test_automoc [[${name}]])")
endfunction()

# SHARDS <n>: the program runs as n CTest entries (<name>_1 .. <name>_n), each with its share of the
# tests (GoogleTest's sharding), so that a long program's tests run side by side.
function(tarv_add_test name)
  if(NOT TARV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "GUI" "SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_property(GLOBAL APPEND PROPERTY TARV_TEST_TARGETS ${name})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} tarv_qt_test_main GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  endif()
  target_link_libraries(${name} PRIVATE tarv_test_support)
  target_compile_options(${name} PRIVATE ${TARV_TEST_COMPILE_OPTIONS})
  tarv_use_test_pch(${name} "${ARG_GUI}")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tarv_test_automoc [[${name}]])")
  add_dependencies(${name} tarv_test_locales)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(tests ${name})
  if(ARG_SHARDS GREATER 1)
    set(tests "")
    foreach(shard RANGE 1 ${ARG_SHARDS})
      list(APPEND tests ${name}_${shard})
    endforeach()
  endif()
  foreach(test ${tests})
    add_test(NAME ${test} COMMAND ${name})
  endforeach()
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  set(env
    "HOME=${home}"
    "XDG_CONFIG_HOME=${home}/config"
    "XDG_DATA_HOME=${home}/data"
    "XDG_RUNTIME_DIR=${home}/runtime"
    "TARV_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    "TARV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    "LOCPATH=${TARV_TEST_LOCALE_DIR}"
    # The same locale on every machine: a test that wants another one switches to it itself.
    "LANG=C.UTF-8")
  if(ARG_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen:configfile=${TARV_TEST_SCREEN}")
  else()
    list(APPEND env "QT_QPA_PLATFORM=offscreen")
  endif()
  if(TARV_SANITIZE)
    list(APPEND env
      "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0"
      "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
      "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/scripts/lsan.supp:print_suppressions=0")
  endif()
  # The user's own locale settings would win over LANG, and Qt's scaling, font resolution, style
  # and theme settings over the test screen.
  set(unset LC_ALL LC_CTYPE LC_NUMERIC LC_TIME LC_MONETARY LC_COLLATE LC_MESSAGES LANGUAGE
      QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY
      QT_DPI_ADJUSTMENT_POLICY QT_USE_PHYSICAL_DPI QT_FONT_DPI QT_STYLE_OVERRIDE QT_QPA_PLATFORMTHEME)
  list(TRANSFORM unset APPEND "=unset:")
  set(index 0)
  list(LENGTH tests count)
  foreach(test ${tests})
    set(test_env ${env})
    if(count GREATER 1)
      list(APPEND test_env "GTEST_TOTAL_SHARDS=${count}" "GTEST_SHARD_INDEX=${index}")
    endif()
    math(EXPR index "${index} + 1")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${test_env}")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT_MODIFICATION "${unset}")
    if(ARG_GUI)
      set_tests_properties(${test} PROPERTIES LABELS gui)
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${home}/config ${home}/data ${home}/runtime)
  file(CHMOD ${home}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
