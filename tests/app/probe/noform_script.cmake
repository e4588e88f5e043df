# Runs PROGRAM -NoForm -NoAuto -Script:SCRIPT as a user starts it and compares its standard error
# and exit status with <case>.err and <case>.status beside the script (nothing and 0 when there
# is none).
get_filename_component(folder ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
execute_process(COMMAND ${PROGRAM} -NoForm -NoAuto -Script:${SCRIPT}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
set(expected_errors "")
if(EXISTS ${folder}/${name}.err)
  file(READ ${folder}/${name}.err expected_errors)
endif()
set(expected_status 0)
if(EXISTS ${folder}/${name}.status)
  file(STRINGS ${folder}/${name}.status expected_status LIMIT_COUNT 1)
endif()
if(NOT errors STREQUAL expected_errors)
  message(FATAL_ERROR "standard error of ${name}:\n${errors}\nexpected:\n${expected_errors}")
endif()
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status of ${name}: ${status}, expected ${expected_status}")
endif()
