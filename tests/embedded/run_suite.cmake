# Runs the JUnit suite twice, with PLAIN (the java launcher, everything on the
# class path) and with EMBEDDED (velkor-host, everything in its own loader),
# each writing its XML report to a folder of its own. Passes when both exit 0
# and report the same number of tests, none failed, none skipped, and neither
# console holds any of the FORBIDDEN words (separated by "|").
file(REMOVE_RECURSE ${WORK})
foreach(run PLAIN EMBEDDED)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${${run}} --reports-dir ${WORK}/${run}
    WORKING_DIRECTORY ${WORK}/${run} RESULT_VARIABLE status TIMEOUT 600
    OUTPUT_FILE ${WORK}/${run}/console.log ERROR_FILE ${WORK}/${run}/console.log)
  file(READ ${WORK}/${run}/console.log console)
  string(REPLACE "|" ";" forbidden_words "${FORBIDDEN}")
  foreach(words IN LISTS forbidden_words)
    string(FIND "${console}" "${words}" forbidden)
    if(NOT forbidden EQUAL -1)
      message(FATAL_ERROR "${run}: the console says \"${words}\"\n${console}")
    endif()
  endforeach()
  set(xml ${WORK}/${run}/TEST-junit-jupiter.xml)
  if(NOT EXISTS ${xml})
    message(FATAL_ERROR "${run}: exit ${status}, no report\n${console}")
  endif()
  file(READ ${xml} report)
  if(NOT report MATCHES "<testsuite name=\"JUnit Jupiter\" tests=\"([0-9]+)\" skipped=\"([0-9]+)\" failures=\"([0-9]+)\" errors=\"([0-9]+)\"")
    message(FATAL_ERROR "${run}: exit ${status}, a report without its summary\n${console}")
  endif()
  set(${run}_tests ${CMAKE_MATCH_1})
  if(NOT status EQUAL 0 OR NOT CMAKE_MATCH_2 EQUAL 0 OR NOT CMAKE_MATCH_3 EQUAL 0 OR NOT CMAKE_MATCH_4 EQUAL 0
     OR CMAKE_MATCH_1 EQUAL 0)
    message(FATAL_ERROR "${run}: exit ${status}, tests ${CMAKE_MATCH_1}, skipped ${CMAKE_MATCH_2}, "
      "failed ${CMAKE_MATCH_3}, errors ${CMAKE_MATCH_4}\n${console}")
  endif()
endforeach()
if(NOT PLAIN_tests EQUAL EMBEDDED_tests)
  message(FATAL_ERROR "the java launcher ran ${PLAIN_tests} tests, velkor-host ${EMBEDDED_tests}")
endif()
message(STATUS "${EMBEDDED_tests} tests passed on both launchers")
