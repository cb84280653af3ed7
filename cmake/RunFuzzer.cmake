# Runs a libFuzzer target for a short while over a scratch copy of its seed
# corpus, so the checked-in seeds are never modified by a test run.
if(NOT SECONDS)
  set(SECONDS 10)
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(EXISTS "${SEEDS}")
  file(COPY "${SEEDS}/" DESTINATION "${WORK}")
endif()
execute_process(
  COMMAND "${FUZZER}" -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${WORK}"
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "fuzzer ${FUZZER} failed with ${rc}")
endif()
