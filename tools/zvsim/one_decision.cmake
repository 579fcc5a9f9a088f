# Every shipped scenario played far past its limit week, by the scripted player and by a
# player who does nothing: each game must decide its scenario exactly once. A second
# verdict on the day the war ends would show the player a second result window and could
# turn a won scenario into a lost one. Arguments: SIM, DATA, LIST, DAYS.
file(STRINGS ${LIST} lines REGEX "^[^#]")
set(failures "")
foreach(line ${lines})
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 map)
  foreach(bot scripted none)
    execute_process(COMMAND ${SIM} --data ${DATA} --map ${DATA}/maps/${map} --days ${DAYS} --bot ${bot}
                    OUTPUT_VARIABLE text ERROR_VARIABLE err RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "${map} (${bot}) failed (${rc}):\n${err}")
    endif()
    # Each decision is one "result(r)" on the line of its day.
    string(REGEX MATCHALL "day [0-9]+:[^\n]* result\\(-?[0-9]+\\)" decided "${text}")
    list(LENGTH decided count)
    string(REGEX MATCH "end day [0-9]+" end "${text}")
    message(STATUS "${map} (${bot}): ${count} decision(s), ${end}: ${decided}")
    if(NOT count EQUAL 1)
      list(APPEND failures "${map} (${bot}): ${count} decisions")
    endif()
  endforeach()
endforeach()
if(failures)
  message(FATAL_ERROR "a scenario must be decided exactly once: ${failures}")
endif()
