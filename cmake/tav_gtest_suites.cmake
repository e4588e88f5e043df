# Read by CTest for a test executable (see tav_gtest_tests): registers a
# test for each test suite of the executable, which runs the suite's tests in one process and
# names a failing one in its output. Set before: executable, timeout (seconds for each suite; empty
# for CTest's default).
execute_process(COMMAND ${executable} --gtest_list_tests OUTPUT_VARIABLE listing
                RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  # The listing run fails again as a test, and its output says why.
  get_filename_component(name ${executable} NAME)
  add_test(${name}.list ${executable} --gtest_list_tests)
  return()
endif()

function(add_suite suite count)
  if(suite AND count GREATER 0)
    add_test(${suite} ${executable} --gtest_filter=${suite}.*)
    if(timeout)
      set_tests_properties(${suite} PROPERTIES TIMEOUT ${timeout})
    endif()
  endif()
endfunction()

# The listing names a suite on a line of its own ("Suite." or "Prefix/Suite/0.  # TypeParam = ..."),
# then each of its tests indented. Parameters may hold list separators, so they go first.
string(REGEX REPLACE "[][;]" "_" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ]+)\\.( |$)")
    add_suite("${suite}" ${count})
    set(suite ${CMAKE_MATCH_1})
    set(count 0)
  elseif(line MATCHES "^  [^ ]")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
add_suite("${suite}" ${count})
