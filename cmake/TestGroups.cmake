# Run by CTest when it starts (through a directory's TEST_INCLUDE_FILES):
# lists the tests of one GoogleTest program and writes a CTest test for each
# of its suites, which runs the whole suite in one process. Starting a test
# program (its shared libraries, the sanitizers' set-up) costs more than
# most tests do, so a process per test case would spend most of the run on
# starting. Suites named "...Process" drive real programs for a long while
# each and run case by case, so that they spread over the cores.
#
# Suites listed in VM_CASE_BY_CASE run case by case too.
#
# Input variables: VM_EXE (the program), VM_LAUNCH (the command that runs it,
# ;-separated, before the program), VM_LABEL, VM_OUT (the file to write),
# VM_CASE_BY_CASE (suites, ;-separated).

execute_process(COMMAND ${VM_LAUNCH} "${VM_EXE}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # A program that cannot list its tests shows as one failing test, with
  # the reason in its output.
  file(WRITE "${VM_OUT}"
    "add_test([==[${VM_LABEL}_list_failed]==] ${VM_LAUNCH} [==[${VM_EXE}]==] --gtest_list_tests)\n")
  return()
endif()

set(script "")
set(suite "")
set(by_case OFF)
set(suite_cases 0)
# Without timings from an earlier run CTest starts the costliest tests
# first: a suite costs about its number of cases, a real program's run many.
# A case that runs real programs may take many times a quiet run's time in
# the sanitizer build on a busy or two-core machine: its limit only ends a
# hang.
# CTest runs with -j at twice the cores (./test): a test counts as the
# share of a core it keeps busy. A suite in process, and a case of the
# suites named in VM_CASE_BY_CASE (computer players playing, peers on the
# loopback), counts as two; a case that runs real programs as one: it
# mostly waits on them (their animations, its own looks at their windows),
# the program, its X server and the test together keeping about a third of
# a core busy.
macro(vm_add_group name filter timeout cost processors)
  string(APPEND script "add_test([==[${name}]==]")
  foreach(word IN LISTS VM_LAUNCH)
    string(APPEND script " [==[${word}]==]")
  endforeach()
  string(APPEND script " [==[${VM_EXE}]==] [==[--gtest_filter=${filter}]==])\n"
         "set_tests_properties([==[${name}]==] PROPERTIES LABELS ${VM_LABEL} TIMEOUT ${timeout} COST ${cost} "
         "PROCESSORS ${processors})\n")
endmacro()
macro(vm_close_suite)
  if(suite AND suite_cases GREATER 0 AND NOT by_case)
    vm_add_group("${suite}" "${suite}.*" 600 ${suite_cases} 2)
  endif()
endmacro()

string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # Parameterised tests carry a comment after their names.
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(next "${CMAKE_MATCH_1}")
    vm_close_suite()
    set(suite "${next}")
    set(suite_cases 0)
    list(FIND VM_CASE_BY_CASE "${suite}" listed)
    set(by_case OFF)
    if(suite MATCHES "Process$" OR NOT listed EQUAL -1)
      set(by_case ON)
    endif()
  elseif(line MATCHES "^  ([^ ]+)$" AND suite)
    set(case "${CMAKE_MATCH_1}")
    if(NOT case MATCHES "^DISABLED_" AND NOT suite MATCHES "^DISABLED_")
      math(EXPR suite_cases "${suite_cases} + 1")
      if(by_case AND suite MATCHES "Process$")
        vm_add_group("${suite}.${case}" "${suite}.${case}" 900 50 1)
      elseif(by_case)
        vm_add_group("${suite}.${case}" "${suite}.${case}" 900 50 2)
      endif()
    endif()
  endif()
endforeach()
vm_close_suite()
file(WRITE "${VM_OUT}" "${script}")
