# Shared build helpers.

# A sanitizer build instruments every target of ours the same way. Undefined behaviour stops
# the program at its first report, as AddressSanitizer always does, so a test cannot pass over
# one; frame pointers keep the reports' stacks whole at -O1.
if(VESTARA_SANITIZE)
  add_compile_options(-fsanitize=${VESTARA_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VESTARA_SANITIZE})
endif()

# Warnings for our own targets (third-party headers are system includes).
function(vestara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
    # In a batch every source but the first is an included file, for which GCC warns when a
    # class derives from one local to the source (a test fixture): right for headers, not here.
    if(VESTARA_UNITY)
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(VESTARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# vestara_path_definitions(SOURCE DEFINITION ...): compile definitions that name a folder of the
# checkout, given to the one source file that reads them rather than to a whole target, so a
# clone in another folder misses the compiler cache for that file alone.
function(vestara_path_definitions source)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS ${ARGN})
endfunction()

# vestara_library(NAME SOURCES ... [DEPS ...])
# A static library named vestara_<NAME>; its folder's parent (src/ or src/platform/)
# is on the include path, so headers are included as "xbase/table.h", "common/state.h".
function(vestara_library name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(vestara_${name} STATIC ${A_SOURCES})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(vestara_${name} PUBLIC ${parent})
  target_link_libraries(vestara_${name} PUBLIC ${A_DEPS})
  vestara_warnings(vestara_${name})
endfunction()

# vestara_test(NAME SOURCES ... [DEPS ...] [LABELS ...])
# A GoogleTest executable test_<NAME> with the shared test main (offscreen by default).
# The plain build registers each test case as a ctest test of its own. A sanitizer build runs
# each executable as VESTARA_TEST_SHARDS GoogleTest shards instead (test_<NAME>.part2of4 ...):
# the instrumented start-up (Qt, fonts, the sanitizer runtime) is paid once a shard rather than
# once a case, and the shards still run in parallel.
# ctest gives each test VESTARA_TEST_TIMEOUT seconds (a shard VESTARA_SHARD_TIMEOUT). An executable
# whose cases run outside programs names vestara_testprograms in its DEPS (it cannot call
# testsupport::RunProgram otherwise), and each of its tests gets VESTARA_PROGRAM_WAIT seconds more:
# the longest RunProgram waits for a program's end, so that a conversion a busy machine slows is
# waited for, and a program that hangs is reported by the test, not cut off by ctest.
function(vestara_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(test_${name} ${A_SOURCES})
  target_link_libraries(test_${name} PRIVATE vestara_testmain ${A_DEPS})
  vestara_warnings(test_${name})
  set(env "VESTARA_INTEROP=${VESTARA_INTEROP_DIR}")
  set(labels ${A_LABELS})
  if(VESTARA_SANITIZE)
    set(timeout ${VESTARA_SHARD_TIMEOUT})
  else()
    set(timeout ${VESTARA_TEST_TIMEOUT})
  endif()
  if(vestara_testprograms IN_LIST A_DEPS)
    math(EXPR timeout "${timeout} + ${VESTARA_PROGRAM_WAIT}")
  else()
    set_property(GLOBAL APPEND PROPERTY VESTARA_TESTS_WITHOUT_PROGRAMS test_${name})
  endif()
  if(NOT VESTARA_SANITIZE)
    set(props ENVIRONMENT "${env}" TIMEOUT ${timeout})
    if(labels)
      list(APPEND props LABELS "${labels}")
    endif()
    gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${props})
    return()
  endif()
  if("webengine" IN_LIST labels)
    target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/sanitizers/webengine.cpp)
  endif()
  math(EXPR last "${VESTARA_TEST_SHARDS} - 1")
  foreach(index RANGE ${last})
    math(EXPR part "${index} + 1")
    set(test test_${name}.part${part}of${VESTARA_TEST_SHARDS})
    add_test(NAME ${test} COMMAND test_${name})
    set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout}
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${VESTARA_TEST_SHARDS};GTEST_SHARD_INDEX=${index}")
    if(labels)
      set_tests_properties(${test} PROPERTIES LABELS "${labels}")
    endif()
  endforeach()
endfunction()

# vestara_check_test_programs(): once every test executable is defined, fails the configuration
# when one links vestara_testprograms only through another library: its tests would keep the
# shorter limit while waiting for programs.
function(vestara_check_test_programs)
  get_property(tests GLOBAL PROPERTY VESTARA_TESTS_WITHOUT_PROGRAMS)
  foreach(test IN LISTS tests)
    set(closure "")
    _vestara_link_closure(${test} closure)
    if(vestara_testprograms IN_LIST closure)
      message(FATAL_ERROR "${test} links vestara_testprograms through another library: "
                          "name it in the DEPS of its vestara_test")
    endif()
  endforeach()
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(vestara_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# vestara_check_widget_free(TARGET ...): the widget-free libraries (the program-wide helpers and
# every subsystem's core) must never link Qt Widgets, directly or through another library; the
# configuration fails when one does. Targets that are not part of this build are passed over.
function(_vestara_link_closure target out)
  set(seen ${${out}})
  if(target IN_LIST seen)
    return()
  endif()
  list(APPEND seen ${target})
  if(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      list(APPEND seen ${aliased})
      set(target ${aliased})
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${target} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      if(interface)
        list(APPEND links ${interface})
      endif()
    endif()
    if(links)
      foreach(link IN LISTS links)
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(NOT link MATCHES "^\\$<")
          _vestara_link_closure(${link} seen)
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(vestara_check_widget_free)
  foreach(target IN LISTS ARGN)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(closure "")
    _vestara_link_closure(${target} closure)
    foreach(widgets Qt6::Widgets Qt::Widgets Qt6::WebEngineWidgets Qt6::PrintSupport)
      if(widgets IN_LIST closure)
        message(FATAL_ERROR "${target} must stay free of widgets, but it links ${widgets}")
      endif()
    endforeach()
  endforeach()
endfunction()
