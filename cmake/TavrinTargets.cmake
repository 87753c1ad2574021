# Warnings are errors in the project's own code.
function(tavrin_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor
                                           -Wno-missing-field-initializers -Werror)
endfunction()

# One test executable per *_test.cc file in DIR, linked with LIBS and run by
# ctest under Wine.
function(tavrin_add_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_test.cc)
  # Tests that need servers started beside them; see tavrin_add_wrapped_tests
  # and tavrin_add_engine_tests.
  list(FILTER test_sources EXCLUDE REGEX "_(loopback|engine)_test\\.cc$")
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    tavrin_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
  endforeach()
endfunction()

# One test executable per *_loopback_test.cc file in DIR, run by ctest through
# the bash script WRAPPER, which gets the test executable and WRAPPER_ARGS and
# starts and stops the servers the test talks to. DEPENDS names targets the
# tests need built. The tests include the shared fixtures' headers as
# "fixtures/...".
function(tavrin_add_wrapped_tests dir)
  cmake_parse_arguments(ARG "" "WRAPPER" "LIBS;WRAPPER_ARGS;DEPENDS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_loopback_test.cc)
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    tavrin_warnings(${name})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name}
             COMMAND bash ${ARG_WRAPPER} $<TARGET_FILE:${name}> ${ARG_WRAPPER_ARGS})
  endforeach()
endfunction()

# One test executable per *_engine_test.cc file in DIR, run by ctest under
# Wine with a real engine: tests/engine/run_with_engine.sh starts chromium
# and the loopback fixture pages for it. Labelled "live-engine"; DEPENDS
# names targets the tests need built.
function(tavrin_add_engine_tests dir)
  cmake_parse_arguments(ARG "" "" "LIBS;DEPENDS" ${ARGN})
  file(GLOB test_sources CONFIGURE_DEPENDS ${dir}/*_engine_test.cc)
  foreach(source ${test_sources})
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    tavrin_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    if(ARG_DEPENDS)
      add_dependencies(${name} ${ARG_DEPENDS})
    endif()
    add_test(NAME ${name}
             COMMAND bash ${CMAKE_SOURCE_DIR}/tests/engine/run_with_engine.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES LABELS live-engine TIMEOUT 600)
  endforeach()
endfunction()
