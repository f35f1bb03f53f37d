# zorel_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [NO_QT_APP] [TIMEOUT s] [ENV VAR=value ...])
# zorel_add_script_test(<name> COMMAND ... [LABELS ...] [TIMEOUT s] [ENV VAR=value ...])
#
# Every test runs headless and with XDG folders of its own under the build tree, so no test can read or
# write the user's settings or reach the user's display. NO_QT_APP gives plain GoogleTest main() without a
# QApplication (for code that must run without Qt's event loop, e.g. under ThreadSanitizer).
function(zorel_add_test name)
  cmake_parse_arguments(T "NO_QT_APP" "TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_NO_QT_APP)
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  else()
    target_link_libraries(${name} PRIVATE zorel_test_main)
  endif()
  target_link_libraries(${name} PRIVATE zorel_test_support ${T_LIBS})
  zorel_reuse_test_precompiled_header(${name})
  add_test(NAME ${name} COMMAND ${name})
  zorel_isolate_test(${name} "${T_TIMEOUT}" "${T_LABELS}" "${T_ENV}")
endfunction()

# The test programs and libraries share the precompiled header of zorel_test_main (support/Precompiled.h). A
# target that reuses it must define the macros it was made with alike; each does, for it links Qt Widgets
# through zorel_test_support.
function(zorel_reuse_test_precompiled_header target)
  target_precompile_headers(${target} REUSE_FROM zorel_test_main)
endfunction()

function(zorel_add_script_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "COMMAND;LABELS;ENV" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  zorel_isolate_test(${name} "${T_TIMEOUT}" "${T_LABELS}" "${T_ENV}")
endfunction()

function(zorel_isolate_test name timeout labels env)
  set(home ${CMAKE_BINARY_DIR}/test-home/${name})
  file(MAKE_DIRECTORY ${home}/config ${home}/xdg ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  if(NOT timeout)
    set(timeout 120)
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    LABELS "${labels}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/config;XDG_CONFIG_DIRS=${home}/xdg;XDG_RUNTIME_DIR=${home}/run;ZOREL_BINARY_DIR=${CMAKE_BINARY_DIR};ZOREL_SOURCE_DIR=${CMAKE_SOURCE_DIR};${env}"
    ENVIRONMENT_MODIFICATION "DISPLAY=unset:;WAYLAND_DISPLAY=unset:;http_proxy=unset:;HTTP_PROXY=unset:;https_proxy=unset:;no_proxy=unset:;NO_PROXY=unset:")
endfunction()
