# Runs one runner script headless on a fresh data folder; the script's own
# first line may carry "#! args: --scene NAME" to pick the start.
get_filename_component(name ${SCRIPT} NAME_WE)
set(dir ${WORK}/${name})
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
set(extra "")
if(first MATCHES "^#! args: (.*)$")
  get_filename_component(here ${SCRIPT} DIRECTORY)
  string(REPLACE "@here" "${here}" args "${CMAKE_MATCH_1}")
  separate_arguments(extra UNIX_COMMAND "${args}")
endif()
execute_process(COMMAND ${BIN} --headless --data-dir ${dir} ${extra} --script ${SCRIPT}
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "script ${SCRIPT} failed (exit ${rc})")
endif()
