# Build helpers shared by every engine library, plug-in and test program.

# A machine fault becomes an exception thrown from the faulting instruction (the crash filter), so
# every instruction that can fault must be able to throw: the whole project is built this way.
# A null read that faults goes on running: the optimiser may not drop a null test because a
# dereference came first, or the unwinding would fault again on the same pointer (an AutoPtr's
# release) and end the process.
add_compile_options(-fnon-call-exceptions -fno-delete-null-pointer-checks)

# varnoth_module(<Name> DIR <engine|product|path> SOURCES ... [LINKS ...])
# Builds <Name>.so (no lib prefix, SONAME = file name) into the run tree.
function(varnoth_module name)
  cmake_parse_arguments(ARG "" "DIR" "SOURCES;LINKS" ${ARGN})
  if(ARG_DIR STREQUAL "engine" OR NOT ARG_DIR)
    set(out ${VARNOTH_ENGINE_DIR})
    set(rpath "$ORIGIN")
  elseif(ARG_DIR STREQUAL "product")
    set(out ${VARNOTH_PRODUCT_DIR})
    set(rpath "$ORIGIN:$ORIGIN/../VarnothEngine")
  else()
    set(out ${ARG_DIR})
    set(rpath "$ORIGIN:${VARNOTH_ENGINE_DIR}")
  endif()
  add_library(${name} SHARED ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    SUFFIX ".so"
    OUTPUT_NAME ${name}
    NO_SONAME OFF
    LIBRARY_OUTPUT_DIRECTORY ${out}
    BUILD_RPATH "${rpath}"
    INSTALL_RPATH "${rpath}"
    BUILD_WITH_INSTALL_RPATH ON)
  target_link_options(${name} PRIVATE -Wl,-z,defs)
  if(ARG_LINKS)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  endif()
endfunction()

# varnoth_program(<name> SOURCES ... [LINKS ...]): a program at the top of the run tree.
# A program of the engine links Core among its LINKS, so that Core.so, which defines the process's
# operator new and delete, is needed before libstdc++ (see src/system/core/memory/GlobalNew.cpp).
function(varnoth_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${VARNOTH_RUN_DIR}
    BUILD_RPATH "$ORIGIN/VarnothEngine")
  target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# varnoth_tests(<library> SOURCES ... [LINKS ...] [DESKTOP <gtest pattern>] [NAME <program>]): the one
# test program of a library, run by CTest without a display (VARNOTH_VIDEO=null). The tests matching
# DESKTOP need a display: they run apart, as one more test on a virtual X server. NAME gives a second
# program of the library its own name (<library>Tests by default), such as its end-to-end tests.
function(varnoth_tests library)
  cmake_parse_arguments(ARG "" "DESKTOP;NAME" "SOURCES;LINKS" ${ARGN})
  set(name ${library}Tests)
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${library} ${ARG_LINKS} GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  set(filter "*")
  if(ARG_DESKTOP)
    set(filter "-${ARG_DESKTOP}")
    add_test(NAME ${name}.Desktop
      COMMAND sh ${PROJECT_SOURCE_DIR}/cmake/RunOnVirtualDisplay.sh $<TARGET_FILE:${name}> --gtest_filter=${ARG_DESKTOP}
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Alone: on a machine loaded by the other tests, a virtual X server was seen to hold a synthetic
    # event until the next one came, both for SDL's window and for GTK's.
    set_tests_properties(${name}.Desktop PROPERTIES ENVIRONMENT "NO_AT_BRIDGE=1;VARNOTH_VIDEO="
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]" RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests DISCOVERY_TIMEOUT 60
    TEST_FILTER ${filter} PROPERTIES ENVIRONMENT VARNOTH_VIDEO=null)
endfunction()

# varnoth_paths(<target> <NAME> <path> ...): files and folders of this build that a test, tool or
# benchmark reaches through the macro NAME. The macro reads its path at run time from one source
# generated for the target, so that no other source of the target holds a path of this clone:
# a clone in another folder (CI's) then compiles them the same and finds them in the compiler cache.
# A path may be a generator expression ($<TARGET_FILE:...>).
function(varnoth_paths target)
  string(MAKE_C_IDENTIFIER "${target}" id)
  set(lookup "VarnothPathOf_${id}")
  get_target_property(entries ${target} VARNOTH_PATH_ENTRIES)
  if(NOT entries)
    set(entries "")
    set(generated ${CMAKE_CURRENT_BINARY_DIR}/${id}Paths)
    file(GENERATE OUTPUT ${generated}.h CONTENT
      "#pragma once\n__attribute__((visibility(\"hidden\"))) const char* ${lookup}(const char* name);\n")
    target_sources(${target} PRIVATE ${generated}.cpp)
    target_compile_options(${target} PRIVATE -include ${generated}.h)
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _varnoth_write_paths [[${target}]] [[${generated}.cpp]] [[${lookup}]])")
  endif()
  set(arguments ${ARGN})
  while(arguments)
    list(POP_FRONT arguments name path)
    list(APPEND entries "    {\"${name}\", \"${path}\"},")
    target_compile_definitions(${target} PRIVATE "${name}=${lookup}(\"${name}\")")
  endwhile()
  set_target_properties(${target} PROPERTIES VARNOTH_PATH_ENTRIES "${entries}")
endfunction()

# The source behind a target's path macros, written once all of its paths are known.
function(_varnoth_write_paths target source lookup)
  get_target_property(entries ${target} VARNOTH_PATH_ENTRIES)
  list(JOIN entries "\n" table)
  file(GENERATE OUTPUT ${source} CONTENT "// Generated by the build: where this clone keeps what ${target} reaches.
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* ${lookup}(const char* name) {
  static const struct { const char* name; const char* path; } paths[] = {
${table}
  };
  for (const auto& entry : paths) {
    if (std::strcmp(entry.name, name) == 0) return entry.path;
  }
  std::fprintf(stderr, \"${target} has no path named %s\\n\", name);
  std::abort();
}
")
endfunction()
