# Shared build helpers.

# Warnings for our own targets (third-party headers are system includes).
function(vestara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wno-missing-field-initializers)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  endif()
  if(VESTARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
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
function(vestara_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(test_${name} ${A_SOURCES})
  target_link_libraries(test_${name} PRIVATE vestara_testmain ${A_DEPS})
  vestara_warnings(test_${name})
  set(props ENVIRONMENT "VESTARA_INTEROP=${VESTARA_INTEROP_DIR}")
  if(A_LABELS)
    list(APPEND props LABELS "${A_LABELS}")
  endif()
  gtest_discover_tests(test_${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${props})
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
