# Helpers that keep every folder's CMakeLists.txt to a line or two.
# Sources are found by globbing, so adding a file never needs a build edit.

# The standard headers nearly every file of the programs includes. Parsing
# them was about half of a typical file's compile time: each library parses
# them once, for all its files.
set(VM_LIBRARY_PRECOMPILED <algorithm> <array> <cstdint> <cstdio> <cstring> <functional> <map>
    <memory> <optional> <set> <string> <string_view> <unordered_map> <utility> <vector>)

# vm_precompile(<target>)
#   Gives a library or program target the standard headers above,
#   precompiled once for its files.
function(vm_precompile target)
  target_precompile_headers(${target} PRIVATE ${VM_LIBRARY_PRECOMPILED})
endfunction()

# vm_library(<target> [DIRS <folders...>] [DEPS <targets...>])
#   A static library of every .cpp in the given folders, relative to the
#   calling folder (by default the calling folder itself); an interface
#   library while they have none yet. Includes are rooted at the project's
#   top folder: #include "game/shell/termination.h".
function(vm_library target)
  cmake_parse_arguments(A "" "" "DIRS;DEPS" ${ARGN})
  if(NOT A_DIRS)
    set(A_DIRS .)
  endif()
  set(srcs)
  foreach(dir IN LISTS A_DIRS)
    file(GLOB found CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND srcs ${found})
  endforeach()
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${A_DEPS})
    vm_precompile(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${A_DEPS})
  endif()
endfunction()

# Under the sanitizers, what the leak checker does not count as ours: the
# one list of system libraries whose blocks it lets go (see the file).
if(VM_SANITIZE)
  set(VM_SANITIZER_ENVIRONMENT
      "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/leak_suppressions.txt:print_suppressions=0")
endif()

# Environment every test runs with: where the generated data kit lives,
# where the test's own fixtures are, a sound driver that needs no device,
# and no session bus: with DISPLAY set, libdbus would otherwise start one
# through the X server for SDL and keep memory LeakSanitizer reports.
function(vm_test_environment out label)
  set(${out}
    "VM_DATAKIT=${VM_KIT}"
    "VM_TEST_FIXTURES=${PROJECT_SOURCE_DIR}/tests/${label}/fixtures"
    "VM_BUILD_DIR=${CMAKE_BINARY_DIR}"
    "SDL_AUDIODRIVER=dummy"
    "DBUS_SESSION_BUS_ADDRESS=disabled:"
    ${VM_SANITIZER_ENVIRONMENT}
    PARENT_SCOPE)
endfunction()

# vm_needs_kit(<target>)
#   The target's program reads the data kit when it runs, so the kit is
#   made before the program is linked. Only the link waits for it: the
#   kit's generation goes on side by side with compiling the program.
function(vm_needs_kit target)
  if(NOT VM_KIT_DIR)
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${VM_KIT}/.stamp")
  endif()
endfunction()

# vm_tests(NAME <exe> LABEL <label> [LIBS <targets...>] [SOURCES <files...>])
#   One GoogleTest executable from every *_test.cpp in the calling folder
#   (plus SOURCES); each suite becomes a CTest test carrying LABEL (each
#   case of the "...Process" suites).
#   PRECOMPILE: further headers to precompile (the libraries' heavy system
#   headers, such as <SDL.h> or <gtk/gtk.h>).
#   CASE_BY_CASE: further suites whose cases run one CTest test each, as
#   the "...Process" suites do: suites of a few long cases (real programs
#   started, several machines on the loopback), which would otherwise hold
#   one core for the whole suite at the end of a run.
set(VM_TEST_PRECOMPILED <gtest/gtest.h> <gmock/gmock.h> <algorithm> <cstdint> <cstring> <functional>
    <map> <memory> <set> <string> <vector>)
function(vm_tests)
  cmake_parse_arguments(A "" "NAME;LABEL" "LIBS;SOURCES;PRECOMPILE;CASE_BY_CASE" ${ARGN})
  if(NOT VM_TESTS)
    return()
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp")
  if(NOT srcs AND NOT A_SOURCES)
    return()
  endif()
  add_executable(${A_NAME} ${srcs} ${A_SOURCES})
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} vm_test_support GTest::gtest_main GTest::gmock)
  # The code under test keeps its build's optimisation; the tests' own code
  # does not need it, and optimising gtest's templates is most of the cost
  # of compiling a test file. Nor does it need debug information (a failed
  # check names its file and line itself), except in the sanitizer builds,
  # whose reports name the line of each frame.
  target_compile_options(${A_NAME} PRIVATE -O0)
  if(NOT VM_SANITIZE AND NOT VM_THREAD_SANITIZE)
    target_compile_options(${A_NAME} PRIVATE -g0)
  endif()
  # The fuzzers steer by the branches of the code they read with; the
  # tests' own branches need no counting.
  if(VM_FUZZ)
    target_compile_options(${A_NAME} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  # Test files parse the same heavy headers: they are compiled once per
  # target, and the test files are compiled eight to a unit, which takes a
  # third of the time of one by one (each unit loads the precompiled headers
  # and emits the test framework's templates once). So each test file keeps
  # its helper names apart from its neighbours'.
  target_precompile_headers(${A_NAME} PRIVATE ${VM_TEST_PRECOMPILED} ${A_PRECOMPILE})
  set_target_properties(${A_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # A file included into a unit counts as a header to GCC, which then warns
  # of every test fixture kept in the file's anonymous namespace.
  target_compile_options(${A_NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  foreach(src IN LISTS srcs)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}/tests" "${src}")
    if(rel IN_LIST VM_TESTS_APART)
      set_source_files_properties("${src}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  vm_needs_kit(${A_NAME})
  vm_test_environment(env ${A_LABEL})
  # The environment is set by running each test through "cmake -E env":
  # as an ENVIRONMENT property of the discovered tests the list would lose
  # every variable after its first.
  set_target_properties(${A_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
  # The tests are listed when CTest starts, one CTest test a suite
  # (cmake/TestGroups.cmake), and listed again only when the program changed.
  set(groups "${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_groups.cmake")
  set(launch "${CMAKE_COMMAND};-E;env;${env}")
  file(GENERATE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_include.cmake" CONTENT
"set(exe [==[$<TARGET_FILE:${A_NAME}>]==])
if(NOT EXISTS \"\${exe}\")
  add_test([==[${A_NAME}_not_built]==] [==[${A_NAME}_not_built]==])
  return()
endif()
if(NOT EXISTS [==[${groups}]==] OR \"\${exe}\" IS_NEWER_THAN [==[${groups}]==]
   OR \"\${CMAKE_CURRENT_LIST_FILE}\" IS_NEWER_THAN [==[${groups}]==])
  set(VM_EXE \"\${exe}\")
  set(VM_LAUNCH [==[${launch}]==])
  set(VM_LABEL [==[${A_LABEL}]==])
  set(VM_CASE_BY_CASE [==[${A_CASE_BY_CASE}]==])
  set(VM_OUT [==[${groups}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/TestGroups.cmake]==])
endif()
include([==[${groups}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_include.cmake")
endfunction()

# vm_fuzzer(NAME <exe> LABEL <label> SOURCES <files...> [LIBS <targets...>] [CORPUS <dir>])
#   A fuzz target exposing LLVMFuzzerTestOneInput. With VM_FUZZ (clang) it is
#   a libFuzzer binary run briefly over a copy of its corpus; otherwise it is
#   linked with a small driver that replays every corpus file once, so the
#   target still builds and its corpus still runs under every compiler.
function(vm_fuzzer)
  cmake_parse_arguments(A "" "NAME;LABEL;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT VM_TESTS)
    return()
  endif()
  if(NOT A_CORPUS)
    set(A_CORPUS "${CMAKE_CURRENT_SOURCE_DIR}/corpus/${A_NAME}")
  endif()
  vm_test_environment(env ${A_LABEL})
  if(VM_FUZZ)
    add_executable(${A_NAME} ${A_SOURCES})
    target_compile_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_options(${A_NAME} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
    set(work "${CMAKE_CURRENT_BINARY_DIR}/${A_NAME}_corpus")
    add_test(NAME ${A_NAME}
      COMMAND ${CMAKE_COMMAND} -DFUZZER=$<TARGET_FILE:${A_NAME}> -DSEEDS=${A_CORPUS} -DWORK=${work}
              -DSECONDS=$ENV{VM_FUZZ_SECONDS} -P "${PROJECT_SOURCE_DIR}/cmake/RunFuzzer.cmake")
  else()
    add_executable(${A_NAME} ${A_SOURCES} "${PROJECT_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp")
    target_link_libraries(${A_NAME} PRIVATE ${A_LIBS})
    add_test(NAME ${A_NAME} COMMAND ${A_NAME} "${A_CORPUS}")
  endif()
  # A fuzz run takes its whole time on one core: started first, the runs go
  # side by side with the short tests instead of trailing behind them.
  # It keeps its core busy: two of CTest's -j (cmake/TestGroups.cmake).
  set_tests_properties(${A_NAME} PROPERTIES LABELS ${A_LABEL} ENVIRONMENT "${env}" TIMEOUT 300 COST 1000
                       PROCESSORS 2)
endfunction()

# vm_thread_sanitizer_test(NAME <exe> LABEL <label> SOURCES <files...> [LIBS <targets...>])
#   The sources built once more with ThreadSanitizer into a GoogleTest
#   program run as one test, which a data race fails. The sanitizer cannot
#   be combined with the address sanitizer of the sanitizer build, so only
#   other builds have it (a whole-tree thread-sanitizer build runs the
#   ordinary tests instead). The libraries are linked as they are built.
function(vm_thread_sanitizer_test)
  cmake_parse_arguments(A "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(VM_SANITIZE OR VM_THREAD_SANITIZE)
    return()
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS -fsanitize=thread)
  set(CMAKE_REQUIRED_LINK_OPTIONS -fsanitize=thread)
  check_cxx_source_compiles("int main() { return 0; }" VM_HAVE_THREAD_SANITIZER)
  if(NOT VM_HAVE_THREAD_SANITIZER)
    return()
  endif()
  add_executable(${A_NAME} ${A_SOURCES})
  # Built even where its folder's other test programs are left out.
  set_target_properties(${A_NAME} PROPERTIES EXCLUDE_FROM_ALL OFF)
  target_compile_options(${A_NAME} PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g)
  target_link_options(${A_NAME} PRIVATE -fsanitize=thread)
  target_include_directories(${A_NAME} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_compile_definitions(${A_NAME} PRIVATE VM_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_link_libraries(${A_NAME} PRIVATE ${A_LIBS} GTest::gtest_main Threads::Threads)
  vm_needs_kit(${A_NAME})
  vm_test_environment(env ${A_LABEL})
  add_test(NAME ${A_NAME} COMMAND ${A_NAME})
  set_tests_properties(${A_NAME} PROPERTIES LABELS ${A_LABEL} TIMEOUT 300 PROCESSORS 2
                       ENVIRONMENT "${env};TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1")
endfunction()
