# Test registration shared by every folder.

# kit_unit_test(NAME SOURCE... LIBS lib...): a GoogleTest program whose tests
# are registered one by one with CTest, and once more all together, shuffled
# and repeated, so that a test that depends on what another left behind
# fails. That run has a folder of its own, since its tests make the same
# scratch files in the working folder as their single runs beside it.
set(UNIT_TEST_TIMEOUT 300)
function(kit_unit_test name)
  if(NOT KIT_UNIT_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
  gtest_discover_tests(${name} TEST_PREFIX "${name}."
                       PROPERTIES LABELS unit TIMEOUT ${UNIT_TEST_TIMEOUT})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/${name}.shuffled.d)
  file(MAKE_DIRECTORY ${folder})
  add_test(NAME ${name}.shuffled COMMAND ${name} --gtest_shuffle --gtest_repeat=3
           WORKING_DIRECTORY ${folder})
  set_tests_properties(${name}.shuffled PROPERTIES LABELS unit TIMEOUT ${UNIT_TEST_TIMEOUT})
endfunction()

# kit_windows_unit_test(NAME SOURCE... LIBS lib...): on a cross-build for
# Windows with KIT_WINDOWS_UNIT_TESTS, a GoogleTest program of the unit tests
# whose results must be the same there, run under wine by the Windows stage.
function(kit_windows_unit_test name)
  if(NOT (WIN32 AND KIT_WINDOWS_UNIT_TESTS))
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
endfunction()

# kit_cases(TOOL): one CTest test per folder below tests/TOOL/cases; each runs
# the real program through tests/run_case.sh and compares what it printed,
# its exit status and the files it wrote with the folder's expectations.
function(kit_cases tool)
  file(GLOB case_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tests/${tool}/cases/*)
  foreach(dir IN LISTS case_dirs)
    if(IS_DIRECTORY ${dir})
      get_filename_component(case ${dir} NAME)
      add_test(NAME ${tool}/${case}
               COMMAND bash ${PROJECT_SOURCE_DIR}/tests/run_case.sh
                       $<TARGET_FILE:${tool}> ${dir})
      set_tests_properties(${tool}/${case} PROPERTIES LABELS cases)
    endif()
  endforeach()
endfunction()
